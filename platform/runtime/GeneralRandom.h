#pragma once
// The general random numbers: the C library's generator, seeded at start-up. A value in [0, 1)
// is a 32-bit number made of three draws (12, 12 and 8 bits) divided by 2^32; an integer below
// n is that number modulo n. Tests can replace the source of 32-bit numbers.
#include <cstdint>
#include <functional>

namespace platform {

class GeneralRandom {
public:
    // Seeds the C library's generator from clock() and the process id, and discards one draw.
    static void seedFromProcess();

    static uint32_t next32();
    static double nextFloat();
    // 0 for n <= 0.
    static int32_t below(int32_t n);

    static void setSource(std::function<uint32_t()> source);  // empty: the C library's generator
};

}  // namespace platform
