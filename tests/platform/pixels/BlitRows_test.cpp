// The row kernels against the per-pixel rules they stand for: every pair of source and
// destination alpha, colours at the extremes and between, rows that end inside a block.
#include "kestrune/platform/pixels/BlitRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/pixels/Argb.h"

namespace {

using platform::BitmapData;

// fill[0] is ORed into each source pixel before the blend and fill[1] into each result, so the
// three fills cover a plain blend, a source forced opaque and a result forced opaque.
TEST(BlitRows, OverRowMatchesBlendOverForEveryAlphaPair) {
    const uint32_t colours[][2] = {
        {0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0x12F080, 0x7F01FE}, {0x808080, 0x808080}};
    const uint32_t fills[][2] = {{0, 0}, {0xFF000000u, 0}, {0, 0xFF000000u}};
    std::vector<uint32_t> src(256), dst(256), want(256);
    int bad = 0;
    for (const auto& fill : fills) {
        for (const auto& c : colours) {
            for (uint32_t da = 0; da < 256; ++da) {
                for (uint32_t sa = 0; sa < 256; ++sa) {
                    src[sa] = sa << 24 | c[0];
                    // The destination colour varies with its alpha. The mask is needed because 255
                    // * 0x010307 exceeds 24 bits and would spill into the alpha.
                    dst[sa] = da << 24 | ((c[1] + da * 0x010307) & 0xFFFFFF);
                    // Has to be worked out before overRow runs, which overwrites dst in place.
                    want[sa] = BitmapData::blendOver(dst[sa], src[sa] | fill[0]) | fill[1];
                }
                platform::overRow(dst.data(), src.data(), 256, fill[0], fill[1]);
                for (uint32_t sa = 0; sa < 256; ++sa) {
                    // Every mismatch is counted, but only the first nine are printed.
                    if (dst[sa] != want[sa] && ++bad < 10) {
                        ADD_FAILURE() << std::hex << "sa " << sa << " da " << da << " got " << dst[sa]
                                      << " want " << want[sa];
                    }
                }
            }
        }
    }
    EXPECT_EQ(bad, 0);
}

TEST(BlitRows, RowsOfAnyLengthTouchOnlyTheirPixels) {
    for (int32_t n : {1, 3, 63, 64, 65, 130}) {
        // One extra pixel at each end stands guard: the kernels get pointers to index 1, so
        // indexes 0 and n + 1 must keep their value.
        std::vector<uint32_t> src(n + 2), dst(n + 2, 0x80336699u), want(n + 2, 0x80336699u);
        // 37 is odd, so the alphas do not repeat within 256 pixels.
        for (int32_t i = 0; i < n + 2; ++i) src[i] = uint32_t(i * 37 % 256) << 24 | 0x00C0FFEEu;
        for (int32_t i = 1; i <= n; ++i) want[i] = BitmapData::blendOver(want[i], src[i]);
        platform::overRow(dst.data() + 1, src.data() + 1, n, 0, 0);
        EXPECT_EQ(dst, want) << n;

        std::vector<uint32_t> copy(n + 2, 0x01020304u);
        platform::copyRow(copy.data() + 1, src.data() + 1, n, 0, 0xFF000000u);
        EXPECT_EQ(copy[0], 0x01020304u);
        EXPECT_EQ(copy[n + 1], 0x01020304u);
        for (int32_t i = 1; i <= n; ++i) EXPECT_EQ(copy[i], src[i] | 0xFF000000u);
    }
}

TEST(BlitRows, PremultipliedRowMatchesThePixelRule) {
    std::vector<uint32_t> in(256 * 256), out(in.size());
    // One pixel for each pair of alpha and red; green runs the opposite way and blue in steps of
    // 7.
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c)
            in[a * 256 + c] = a << 24 | c << 16 | (255 - c) << 8 | (c * 7 & 0xFF);
    platform::premultipliedRgbaRow(out.data(), in.data(), static_cast<int32_t>(in.size()));
    int bad = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const uint32_t p = platform::argb::premultiply(in[i]);
        // The output is defined as bytes in memory, red first and alpha last, so it is compared as
        // bytes and not as a packed integer.
        const uint8_t want[4] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
        uint8_t got[4];
        std::memcpy(got, &out[i], 4);
        if (std::memcmp(got, want, 4) != 0 && ++bad < 10) ADD_FAILURE() << std::hex << in[i];
    }
    EXPECT_EQ(bad, 0);
}

}  // namespace
