/*
 * Recolours packed ARGB pixels and combines colour transforms. Multipliers and offsets are plain
 * doubles without limits; values are clamped to a byte only when apply or get_color produces one.
 */
#include "kestrune/platform/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Fractions are cut off, not rounded: 201 * 0.5 + 20 = 120.5 gives 120. The bounds are tested
// before the cast because converting a double outside uint32_t's range is undefined.
uint32_t channel(uint32_t v, double mul, double off) {
    double r = v * mul + off;
    if (!(r > 0)) return 0;  // also NaN
    if (r >= 255) return 255;
    return static_cast<uint32_t>(r);
}
int clampOffset(double v) {
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : static_cast<int>(v);
}
}  // namespace

uint32_t ColorTransform::get_color() const {
    return (static_cast<uint32_t>(clampOffset(redOffset)) << 16) |
           (static_cast<uint32_t>(clampOffset(greenOffset)) << 8) |
           static_cast<uint32_t>(clampOffset(blueOffset));
}

// With the multipliers at 0 each colour channel becomes its offset, so every pixel takes this
// colour. The alpha multiplier and offset are left alone.
uint32_t ColorTransform::set_color(uint32_t rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
    return rgb;
}

// The result acts like s first, then the old transform. Offsets are updated before the multipliers
// because they need the old ones. With multiplier 0.5 and offset 10 here, and 1 and 100 in s, the
// new offset is 60: a channel of 40 gives 80 either way.
void ColorTransform::concat(const ColorTransform& s) {
    redOffset += s.redOffset * redMultiplier;
    greenOffset += s.greenOffset * greenMultiplier;
    blueOffset += s.blueOffset * blueMultiplier;
    alphaOffset += s.alphaOffset * alphaMultiplier;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

uint32_t ColorTransform::apply(uint32_t argb) const {
    uint32_t a = channel(argb >> 24, alphaMultiplier, alphaOffset);
    uint32_t r = channel((argb >> 16) & 0xFF, redMultiplier, redOffset);
    uint32_t g = channel((argb >> 8) & 0xFF, greenMultiplier, greenOffset);
    uint32_t b = channel(argb & 0xFF, blueMultiplier, blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

bool ColorTransform::isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

}  // namespace platform
