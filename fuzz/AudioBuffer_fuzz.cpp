// Feeds arbitrary bytes to the sound decoders: whole frames of a stated layout or an error,
// never a crash, a leak or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "kestrune/platform/audio/AudioBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto b = platform::AudioBuffer::fromBytes({data, size});
        if (!b || b->channels < 1 || b->sampleRate < 1 || b->bitsPerSample % 8 != 0 || b->bitsPerSample < 8 ||
            b->data.size() % (size_t(b->channels) * size_t(b->bitsPerSample / 8)) != 0) {
            std::abort();
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
