#pragma once
// Small bitmaps with a distinct pixel everywhere, and pixel comparisons, for the CPU drawing tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "kestrune/platform/display/BitmapData.h"

namespace fixtures {

// Opaque, with red = 40 * x + 10 and green = 40 * y + 10, so every pixel of a small bitmap differs.
inline uint32_t patternPixel(int x, int y) {
    return 0xFF000000u | uint32_t(40 * x + 10) << 16 | uint32_t(40 * y + 10) << 8 | 0x33;
}

inline std::shared_ptr<platform::BitmapData> pattern(int w, int h) {
    auto b = std::make_shared<platform::BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setPixel32(x, y, patternPixel(x, y));
    return b;
}

inline std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

// Every channel within tolerance.
inline ::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << hex(actual) << " is not within " << tolerance << " of " << hex(expected);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace fixtures
