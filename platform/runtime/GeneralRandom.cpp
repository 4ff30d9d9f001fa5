/*
 * Derives floats and bounded integers from next32, which uses the replacement source if one is set
 * and std::rand otherwise.
 */
#include "kestrune/platform/runtime/GeneralRandom.h"

#include <cstdlib>
#include <ctime>

#include "kestrune/platform/os/System.h"

namespace platform {

namespace {
std::function<uint32_t()>& source() {
    static std::function<uint32_t()> fn;
    return fn;
}
}  // namespace

void GeneralRandom::seedFromProcess() {
    unsigned pid = os::processId();
    // Repeats the low half of the pid in the high half: 0x1234 becomes 0x12341234.
    std::srand(static_cast<unsigned>(std::clock()) ^ (pid | (pid << 16)));
    (void)std::rand();
}

uint32_t GeneralRandom::next32() {
    if (source()) return source()();
    // Takes low bits only, as RAND_MAX may be just 32767; draws 1, 2 and 3 give 0x00100203.
    uint32_t a = static_cast<uint32_t>(std::rand()) & 0xFFF;
    uint32_t b = static_cast<uint32_t>(std::rand()) & 0xFFF;
    uint32_t c = static_cast<uint32_t>(std::rand()) & 0xFF;
    return (a << 20) | (b << 8) | c;
}

double GeneralRandom::nextFloat() { return next32() / 4294967296.0; }

int32_t GeneralRandom::below(int32_t n) {
    if (n <= 0) return 0;
    return static_cast<int32_t>(next32() % static_cast<uint32_t>(n));
}

void GeneralRandom::setSource(std::function<uint32_t()> fn) { source() = std::move(fn); }

}  // namespace platform
