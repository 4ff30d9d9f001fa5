/*
 * Blends one pixel at a time, choosing the arithmetic by blend mode. Most modes pass a small
 * mixing function to one shared compositing routine, which works on channels scaled to 0..1 and
 * divides the result by the output alpha to get straight colour again. Adding, inverting and the
 * two alpha-only modes have routines of their own, because their results do not follow that
 * formula.
 */
#include "kestrune/platform/pixels/Blend.h"

#include <algorithm>
#include <cmath>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/pixels/Argb.h"

namespace platform {

namespace {

using Mix = double (*)(double b, double s);

double mixMultiply(double b, double s) { return b * s; }
double mixScreen(double b, double s) { return b + s - b * s; }
double mixSubtract(double b, double s) { return std::max(0.0, b - s); }
double mixDifference(double b, double s) { return std::abs(b - s); }
double mixLighten(double b, double s) { return std::max(b, s); }
double mixDarken(double b, double s) { return std::min(b, s); }
// The source picks the branch, and both give b at s = 0.5, so there is no step. With b = 0.6, s =
// 0.25 gives 0.3 and s = 0.75 gives 0.8. Overlay swaps the arguments, so there the destination
// picks.
double mixHardLight(double b, double s) { return s <= 0.5 ? b * 2 * s : mixScreen(b, 2 * s - 1); }
double mixOverlay(double b, double s) { return mixHardLight(s, b); }
double mixInvert(double b, double) { return 1 - b; }

uint32_t toByte(double v) {
    // Written as a negation so that NaN also becomes 0 and never reaches the integer cast.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<uint32_t>(v * 255 + 0.5);
}

// Returning early for a clear source also keeps ao above zero for the division. Over a clear
// destination only the as * cs term is left, so the source comes out whatever the mode.
// Multiplying opaque 0xFF808080 by itself gives 0.502 * 0.502 = 0.252 per channel, which is
// 0xFF404040.
uint32_t separable(uint32_t dst, uint32_t src, Mix mix) {
    double as = argb::alpha(src) / 255.0, ab = argb::alpha(dst) / 255.0;
    if (as == 0) return dst;
    double ao = as + ab * (1 - as);
    auto ch = [&](uint32_t cb8, uint32_t cs8) {
        double cb = cb8 / 255.0, cs = cs8 / 255.0;
        double co = (1 - ab) * as * cs + (1 - as) * ab * cb + as * ab * mix(cb, cs);
        return toByte(co / ao);
    };
    return argb::pack(toByte(ao), ch(argb::red(dst), argb::red(src)), ch(argb::green(dst), argb::green(src)),
                      ch(argb::blue(dst), argb::blue(src)));
}

// ADD sums the source's covered colour onto the destination, capped at full intensity: the
// same as adding premultiplied colours on the GPU, also where a translucent source saturates.
uint32_t additive(uint32_t dst, uint32_t src) {
    double as = argb::alpha(src) / 255.0, ab = argb::alpha(dst) / 255.0;
    if (as == 0) return dst;
    double ao = as + ab * (1 - as);
    auto ch = [&](uint32_t cb8, uint32_t cs8) {
        // The cap applies before the division, so the quotient can still exceed 1 when ao is below
        // 1; toByte limits it to 255.
        double premultiplied = std::min(1.0, cb8 / 255.0 * ab + cs8 / 255.0 * as);
        return toByte(premultiplied / ao);
    };
    return argb::pack(toByte(ao), ch(argb::red(dst), argb::red(src)), ch(argb::green(dst), argb::green(src)),
                      ch(argb::blue(dst), argb::blue(src)));
}

// INVERT turns the destination's colour by the source's coverage and keeps its alpha.
uint32_t invert(uint32_t dst, uint32_t src) {
    double as = argb::alpha(src) / 255.0;
    auto ch = [&](uint32_t cb8) {
        double cb = cb8 / 255.0;
        // Only the source's alpha matters: at full alpha a channel of 0x20 becomes 0xDF, at zero
        // it stays.
        return toByte(cb * (1 - as) + as * mixInvert(cb, 0));
    };
    return (dst & 0xFF000000u) | (ch(argb::red(dst)) << 16) | (ch(argb::green(dst)) << 8) |
           ch(argb::blue(dst));
}

// ALPHA and ERASE change only the destination's alpha: kept by, or cut by, the source's alpha.
uint32_t scaleAlpha(uint32_t dst, uint32_t factor) {
    // Adding 127 rounds to nearest: alpha 200 with factor 128 gives 25727 / 255 = 100. A pixel
    // that reaches alpha 0 loses its colour too.
    uint32_t a = (argb::alpha(dst) * factor + 127) / 255;
    return a == 0 ? 0 : (a << 24) | (dst & 0xFFFFFF);
}

}  // namespace

uint32_t blendPixel(BlendMode mode, uint32_t dst, uint32_t src) {
    switch (mode) {
        case BlendMode::NORMAL:
        case BlendMode::LAYER:
            return BitmapData::blendOver(dst, src);
        case BlendMode::ADD:
            return additive(dst, src);
        case BlendMode::MULTIPLY:
            return separable(dst, src, mixMultiply);
        case BlendMode::SCREEN:
            return separable(dst, src, mixScreen);
        case BlendMode::SUBTRACT:
            return separable(dst, src, mixSubtract);
        case BlendMode::DIFFERENCE:
            return separable(dst, src, mixDifference);
        case BlendMode::LIGHTEN:
            return separable(dst, src, mixLighten);
        case BlendMode::DARKEN:
            return separable(dst, src, mixDarken);
        case BlendMode::OVERLAY:
            return separable(dst, src, mixOverlay);
        case BlendMode::HARDLIGHT:
            return separable(dst, src, mixHardLight);
        case BlendMode::INVERT:
            return invert(dst, src);
        case BlendMode::ALPHA:
            return scaleAlpha(dst, argb::alpha(src));
        case BlendMode::ERASE:
            return scaleAlpha(dst, 255 - argb::alpha(src));
    }
    // Reached only by a mode value without a case above, which is then drawn source-over.
    return BitmapData::blendOver(dst, src);
}

}  // namespace platform
