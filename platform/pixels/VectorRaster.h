#pragma once
// Rasterises the vector commands of a Graphics (fills, lines, shapes, curves) with Cairo,
// anti-aliased, through a matrix. Cairo draws premultiplied pixels into a scratch layer that
// covers only the shapes' pixels; the layer is then turned back into straight ARGB and composited.
// Tile commands are skipped here (they are drawn by the tile path), but they end an open fill's
// current outline so that drawing keeps the order of the commands.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/pixels/ImageDraw.h"
#include "kestrune/platform/pixels/PixelRect.h"

namespace platform {

constexpr size_t kAllCommands = static_cast<size_t>(-1);

// A rasterised picture in straight ARGB with its top-left corner at (x, y) in target pixels.
struct VectorLayer {
    std::shared_ptr<BitmapData> pixels;  // null when nothing would be drawn
    int32_t x = 0;
    int32_t y = 0;
};

// The target pixels that commands [first, last) of g may touch when drawn through m.
PixelRect vectorBounds(const Graphics& g, const Matrix& m, size_t first = 0, size_t last = kAllCommands);

// Commands [first, last) of g drawn through m into a new transparent bitmap covering the part of
// their pixels inside limit (for a renderer that uploads the picture as a texture).
VectorLayer rasterizeVectorLayer(const Graphics& g, const Matrix& m, const PixelRect& limit, size_t first = 0,
                                 size_t last = kAllCommands);

// Commands [first, last) of g drawn through m onto target: normal alpha blending unless compose
// says otherwise. State set by earlier commands (line style, fill, pen) carries into the range.
void rasterizeGraphics(const Graphics& g, const Matrix& m, BitmapData& target, const Compose& compose = {},
                       size_t first = 0, size_t last = kAllCommands);

// Whether the point (in the commands' own space) lies inside one of the filled outlines of g.
bool fillContains(const Graphics& g, double x, double y);

}  // namespace platform
