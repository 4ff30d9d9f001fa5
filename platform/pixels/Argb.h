#pragma once
// Channel helpers for 32-bit ARGB pixels (alpha in the top byte). Our bitmaps are straight ARGB;
// Cairo and GL textures want premultiplied colour, so the conversions live here, in one place.
#include <algorithm>
#include <cstdint>

namespace platform::argb {

constexpr uint32_t alpha(uint32_t p) { return p >> 24; }
constexpr uint32_t red(uint32_t p) { return (p >> 16) & 0xFF; }
constexpr uint32_t green(uint32_t p) { return (p >> 8) & 0xFF; }
constexpr uint32_t blue(uint32_t p) { return p & 0xFF; }
constexpr uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Straight to premultiplied, rounding to nearest.
constexpr uint32_t premultiply(uint32_t p) {
    uint32_t a = alpha(p);
    if (a == 0xFF) return p;
    if (a == 0) return 0;
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    return pack(a, m(red(p)), m(green(p)), m(blue(p)));
}

// Premultiplied to straight, rounding to nearest. premultiply(unpremultiply(p)) == p for every
// valid premultiplied p (no channel above alpha).
constexpr uint32_t unpremultiply(uint32_t p) {
    uint32_t a = alpha(p);
    if (a == 0xFF) return p;
    if (a == 0) return 0;
    auto u = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return pack(a, u(red(p)), u(green(p)), u(blue(p)));
}

}  // namespace platform::argb
