#pragma once
// One recorded drawTiles call: the sheet it samples, its filtering and blend, and four vertices
// per tile, already placed. Plain data so that a renderer can turn one batch into one draw call.
// The sheet is shared, so its pixels are read when the batch is drawn, not when it is recorded.
#include <cstddef>
#include <memory>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"

namespace platform {

enum class TileBlend { NORMAL, ADD, MULTIPLY, SCREEN };

struct TileVertex {
    float x, y;        // position in the space of the sprite whose Graphics holds the batch
    float u, v;        // texture position in sheet pixels (divide by the sheet size for GL)
    float r, g, b, a;  // multipliers of the texel's straight colour and alpha, 1 = unchanged
};

struct TileBatch {
    std::shared_ptr<BitmapData> texture;
    bool smooth = false;  // bilinear when true, nearest otherwise
    TileBlend blend = TileBlend::NORMAL;
    // Per tile, in order: the corners of its source rectangle at (0, 0), (w, 0), (w, h), (0, h)
    // (a quad loop: triangles 0-1-2 and 0-2-3). Tiles are drawn in record order.
    std::vector<TileVertex> vertices;

    size_t tileCount() const { return vertices.size() / 4; }
};

}  // namespace platform
