#include "kestrune/platform/pixels/BlitRows.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/pixels/Argb.h"

namespace platform {

// Each kernel is built twice, for AVX2 (eight pixels a step, whole 32-bit products, byte
// selects) and for the baseline x86-64 vector set; the loader picks one for the machine. The
// sanitizer builds have one: the loader runs the picking function while it relocates, before a
// sanitizer's runtime is set up, and an instrumented one crashes there.
#if defined(__x86_64__) && defined(__ELF__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define KES_ROW_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define KES_ROW_KERNEL
#endif

namespace {

// Pixels per block of overRow: small enough to live on the stack, long enough for vector code.
constexpr int32_t kBlock = 64;

// x / 255 for x in 0 .. 65534.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// Source-over onto a fully opaque destination: the result is opaque and each channel is
// (s * sa + d * (255 - sa) + 127) / 255, which is what blendOver gives when da = 255.
inline uint32_t overOpaque(uint32_t d, uint32_t s, uint32_t sa) {
    const uint32_t ia = 255 - sa;
    const uint32_t r = div255(((s >> 16) & 0xFF) * sa + ((d >> 16) & 0xFF) * ia + 127);
    const uint32_t g = div255(((s >> 8) & 0xFF) * sa + ((d >> 8) & 0xFF) * ia + 127);
    const uint32_t b = div255((s & 0xFF) * sa + (d & 0xFF) * ia + 127);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// Both translucent: the only case that needs blendOver's division by the result's alpha.
inline bool mixed(uint32_t sa, uint32_t da) { return sa - 1 < 254 && da - 1 < 254; }

// floor(n / d) for n below 2^24 and d in 1 .. 255. The float quotient is within one of the
// answer, and whole-number products put it right; all of it vectorises, unlike a division.
inline uint32_t divExact(uint32_t n, uint32_t d) {
    int32_t q = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(n)) /
                                     static_cast<float>(static_cast<int32_t>(d)));
    q -= static_cast<int32_t>(uint32_t(q) * d > n);
    q += static_cast<int32_t>(uint32_t(q + 1) * d <= n);
    return uint32_t(q);
}

// blendOver for translucent source and destination, in whole numbers:
// oa = sa + (da * (255 - sa) + 127) / 255, and each channel
// ((s * sa * 255 + d * da * (255 - sa)) / 255 + oa / 2) / oa, at most 255.
inline uint32_t overMixed(uint32_t dp, uint32_t sp) {
    const uint32_t sa = sp >> 24, da = dp >> 24;
    const uint32_t w = da * (255 - sa);
    const uint32_t oa = sa + div255(w + 127);
    auto ch = [&](uint32_t s, uint32_t d) {
        const uint32_t q = s * sa + divExact(d * w, 255);
        return std::min(divExact(q + oa / 2, oa), 255u);
    };
    return oa << 24 | ch((sp >> 16) & 0xFF, (dp >> 16) & 0xFF) << 16 |
           ch((sp >> 8) & 0xFF, (dp >> 8) & 0xFF) << 8 | ch(sp & 0xFF, dp & 0xFF);
}

}  // namespace

KES_ROW_KERNEL void copyRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t srcFill, uint32_t dstFill) {
    const uint32_t fill = srcFill | dstFill;
    if (fill == 0) {
        std::memcpy(d, s, size_t(n) * sizeof(uint32_t));
        return;
    }
    for (int32_t i = 0; i < n; ++i) d[i] = s[i] | fill;
}

KES_ROW_KERNEL void overRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t srcFill, uint32_t dstFill) {
    uint32_t out[kBlock];
    for (int32_t start = 0; start < n; start += kBlock) {
        const int32_t len = std::min(kBlock, n - start);
        uint32_t* dst = d + start;
        const uint32_t* src = s + start;
        uint32_t anyMixed = 0;
        for (int32_t i = 0; i < len; ++i) {
            const uint32_t sp = src[i] | srcFill, dp = dst[i];
            const uint32_t sa = sp >> 24, da = dp >> 24;
            // Clear source: the destination stays. Opaque source, or nothing under it: the
            // source. Opaque destination: the blend above. Otherwise: fixed below.
            uint32_t o = da == 255 ? overOpaque(dp, sp, sa) : dp;
            o = (sa == 255 || da == 0) ? sp : o;
            o = sa == 0 ? dp : o;
            const bool m = mixed(sa, da);
            anyMixed |= m;
            out[i] = m ? dp : o | dstFill;
        }
        if (anyMixed) {
            for (int32_t i = 0; i < len; ++i) {
                const uint32_t sp = src[i] | srcFill, dp = dst[i];
                // Outside the mixed pixels the result is thrown away; keep its inputs in range.
                const bool m = mixed(sp >> 24, dp >> 24);
                const uint32_t o = overMixed(m ? dp : 0x01000000u, m ? sp : 0x01000000u);
                out[i] = m ? o | dstFill : out[i];
            }
        }
        std::memcpy(dst, out, size_t(len) * sizeof(uint32_t));
    }
}

KES_ROW_KERNEL void premultipliedRgbaRow(uint32_t* out, const uint32_t* in, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t p = in[i];
        const uint32_t a = p >> 24;
        // (c * a + 127) / 255, exact for these products; a = 255 leaves c as it is.
        const uint32_t r = div255(((p >> 16) & 0xFF) * a + 127);
        const uint32_t g = div255(((p >> 8) & 0xFF) * a + 127);
        const uint32_t b = div255((p & 0xFF) * a + 127);
        if constexpr (std::endian::native == std::endian::little) {
            out[i] = a << 24 | b << 16 | g << 8 | r;
        } else {
            out[i] = r << 24 | g << 16 | b << 8 | a;
        }
    }
}

}  // namespace platform
