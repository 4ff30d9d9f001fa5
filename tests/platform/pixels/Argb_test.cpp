#include "kestrune/platform/pixels/Argb.h"

#include <gtest/gtest.h>

namespace argb = platform::argb;

namespace {

// Cairo and GL textures hold premultiplied colour; our bitmaps hold straight colour. Every
// valid premultiplied pixel must survive the trip through straight form unchanged, and a straight
// pixel must come back within the precision its alpha leaves.
TEST(Argb, PremultipliedSurvivesStraightRoundTrip) {
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t c = 0; c <= a; ++c) {
            uint32_t p = argb::pack(a, c, a - c, c / 2);
            ASSERT_EQ(argb::premultiply(argb::unpremultiply(p)), p) << "a=" << a << " c=" << c;
        }
    }
}

TEST(Argb, StraightRoundTripLosesOnlyWhatAlphaCannotHold) {
    for (uint32_t a = 1; a < 256; ++a) {
        // One premultiplied step spans 255 / a straight steps.
        uint32_t tolerance = (255 + a - 1) / a / 2 + 1;
        for (uint32_t c = 0; c < 256; ++c) {
            uint32_t back = argb::unpremultiply(argb::premultiply(argb::pack(a, c, 255 - c, 0)));
            ASSERT_EQ(argb::alpha(back), a);
            ASSERT_LE(std::abs(int(argb::red(back)) - int(c)), int(tolerance)) << "a=" << a << " c=" << c;
            ASSERT_LE(std::abs(int(argb::green(back)) - int(255 - c)), int(tolerance));
        }
    }
    // Opaque pixels are untouched; fully transparent ones become transparent black.
    EXPECT_EQ(argb::premultiply(0xFF123456u), 0xFF123456u);
    EXPECT_EQ(argb::unpremultiply(0xFF123456u), 0xFF123456u);
    EXPECT_EQ(argb::premultiply(0x00FFFFFFu), 0u);
    EXPECT_EQ(argb::premultiply(0x80FF0000u), 0x80800000u);
    EXPECT_EQ(argb::unpremultiply(0x80800000u), 0x80FF0000u);
}

}  // namespace
