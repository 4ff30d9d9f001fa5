#pragma once
// Per-channel colour change: channel' = channel * multiplier + offset, clamped to 0..255.
#include <cstdint>

namespace platform {

class ColorTransform {
public:
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0,
                   double ao = 0)
        : redMultiplier(rm),
          greenMultiplier(gm),
          blueMultiplier(bm),
          alphaMultiplier(am),
          redOffset(ro),
          greenOffset(go),
          blueOffset(bo),
          alphaOffset(ao) {}

    // 0xRRGGBB from the offsets; setting it clears the colour multipliers.
    uint32_t get_color() const;
    uint32_t set_color(uint32_t rgb);
    void concat(const ColorTransform& second);
    // Applies the transform to a straight ARGB pixel.
    uint32_t apply(uint32_t argb) const;
    bool isIdentity() const;
};

}  // namespace platform
