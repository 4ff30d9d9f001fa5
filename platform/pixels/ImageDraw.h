#pragma once
// The CPU drawing core behind BitmapData::draw and the software tile path: a source bitmap
// (or part of it) drawn through an affine matrix, with a colour transform, a blend mode and a
// clip. A target pixel is covered when its centre maps, through the inverse matrix, into the
// source rectangle; it then takes the texel under that point (nearest) or the bilinear mix of
// the four around it (smooth). With this rule a mirror (a = -1, tx = width) is an exact column
// reversal and an integer translation is a plain copy.
#include <cstdint>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/DisplayObject.h"
#include "kestrune/platform/geom/ColorTransform.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/pixels/Blend.h"
#include "kestrune/platform/pixels/PixelRect.h"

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

// A draw whose inputs are checked: the source pixels, the inverse map and the target pixels it
// may change. Its rows can be drawn in any order or split, with the same result.
struct DrawPlan {
    const uint32_t* pixels = nullptr;  // source pixel (x, y) is pixels[(y - oy) * stride + x - ox]
    int32_t stride = 0, ox = 0, oy = 0;
    uint32_t srcFill = 0;  // 0xFF000000 for an opaque source
    PixelRect src;         // source pixels drawn
    PixelRect box;         // target pixels that may change
    Matrix inv;            // target to source
    bool integer = false;  // an integer translation by (dx, dy), without smoothing
    int32_t dx = 0, dy = 0;
    bool smooth = false;
    bool hasColorTransform = false;
    ColorTransform colorTransform;
    BlendMode blend = BlendMode::NORMAL;
};

// Fills plan for drawImage's arguments; false when nothing would be drawn. The plan reads the
// source's pixels where they are: they must not change while it is in use.
bool planDraw(const BitmapData& target, const BitmapData& source, const PixelRect& srcRect, const Matrix& m,
              const Compose& compose, bool smooth, DrawPlan& plan);
// Draws rows [y0, y1) of the plan into target pixels (stride pixels a row); dstFill is
// 0xFF000000 for an opaque target.
void drawPlanRows(const DrawPlan& plan, uint32_t* target, int32_t stride, uint32_t dstFill, int32_t y0,
                  int32_t y1);

// Draws srcRect (source pixels) of source through m, which maps source pixel coordinates to
// target pixel coordinates. A singular or non-finite matrix draws nothing. source may be target.
void drawImage(BitmapData& target, const BitmapData& source, const PixelRect& srcRect, const Matrix& m,
               const Compose& compose, bool smooth);

// The target pixels whose centres can be covered by rect drawn through m, clipped to limit.
// Empty when m or rect is not finite.
PixelRect coveredPixels(const Rectangle& rect, const Matrix& m, const PixelRect& limit);

}  // namespace platform
