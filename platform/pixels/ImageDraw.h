#pragma once
// The CPU drawing core behind BitmapData::draw and the software tile path: a source bitmap
// (or part of it) drawn through an affine matrix, with a colour transform, a blend mode and a
// clip. A target pixel is covered when its centre maps, through the inverse matrix, into the
// source rectangle; it then takes the texel under that point (nearest) or the bilinear mix of
// the four around it (smooth). With this rule a mirror (a = -1, tx = width) is an exact column
// reversal and an integer translation is a plain copy.
#include <cstdint>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/pixels/Blend.h"
#include "platform/pixels/PixelRect.h"

namespace platform {

// How a source pixel lands on the target.
struct Compose {
    const ColorTransform* colorTransform = nullptr;  // applied to each straight source pixel first
    BlendMode blend = BlendMode::NORMAL;
    PixelRect clip{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};  // target pixels that may change
};

inline uint32_t composePixel(uint32_t dst, uint32_t src, const Compose& c) {
    if (c.colorTransform) src = c.colorTransform->apply(src);
    return blendPixel(c.blend, dst, src);
}

// Draws srcRect (source pixels) of source through m, which maps source pixel coordinates to
// target pixel coordinates. A singular or non-finite matrix draws nothing. source may be target.
void drawImage(BitmapData& target, const BitmapData& source, const PixelRect& srcRect, const Matrix& m,
               const Compose& compose, bool smooth);

// The target pixels whose centres can be covered by rect drawn through m, clipped to limit.
// Empty when m or rect is not finite.
PixelRect coveredPixels(const Rectangle& rect, const Matrix& m, const PixelRect& limit);

}  // namespace platform
