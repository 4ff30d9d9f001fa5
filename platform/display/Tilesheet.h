#pragma once
// Draws many pictures from one sheet bitmap in one call: drawTiles reads a flat list of numbers,
// one record per tile, and appends a TileBatch to a Graphics. The sheet is shared, not copied;
// the records are read at the call, so the caller may reuse its array straight away.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Object.h"

namespace platform {

class Tilesheet : public Object {
public:
    // Record layout: x, y; then the tile index, or with TILE_RECT the source rectangle x, y, w, h;
    // then a, b, c, d with TILE_TRANS_2x2, else the scale with TILE_SCALE and the rotation
    // (radians, clockwise on screen like DisplayObject.rotation) with TILE_ROTATION; then red,
    // green, blue with TILE_RGB; then alpha with TILE_ALPHA. Bits 0x70000 choose the blend.
    static constexpr int32_t TILE_SCALE = 0x1;
    static constexpr int32_t TILE_ROTATION = 0x2;
    static constexpr int32_t TILE_RGB = 0x4;
    static constexpr int32_t TILE_ALPHA = 0x8;
    static constexpr int32_t TILE_TRANS_2x2 = 0x10;
    static constexpr int32_t TILE_RECT = 0x20;
    static constexpr int32_t TILE_BLEND_NORMAL = 0x00000;
    static constexpr int32_t TILE_BLEND_ADD = 0x10000;
    static constexpr int32_t TILE_BLEND_MULTIPLY = 0x20000;
    static constexpr int32_t TILE_BLEND_SCREEN = 0x40000;

    explicit Tilesheet(std::shared_ptr<BitmapData> image);

    // centre: the tile's pivot for placing, scaling and turning, relative to the rectangle's
    // top-left corner; null means that corner. Returns the new tile's index.
    int32_t addTileRect(const Rectangle& rect, const Point* centre = nullptr);
    int32_t get_tileCount() const { return static_cast<int32_t>(tiles_.size()); }

    // count is a number of values (not of tiles); -1 or more than data holds means all of data.
    // A trailing partial record is ignored; so are tiles with an unknown index or a position
    // that is not finite.
    void drawTiles(Graphics& graphics, std::span<const double> data, bool smooth = false, int32_t flags = 0,
                   int32_t count = -1) const;

    // The batch drawTiles would append.
    TileBatch makeBatch(std::span<const double> data, bool smooth, int32_t flags, int32_t count = -1) const;
    // Appends the tiles' vertices, as makeBatch places them.
    void appendVertices(std::vector<TileVertex>& out, std::span<const double> data, int32_t flags,
                        int32_t count = -1) const;

    static int32_t recordLength(int32_t flags);
    static TileBlend blendOf(int32_t flags);

    const std::shared_ptr<BitmapData>& get_bitmap() const { return image_; }

private:
    struct Tile {
        Rectangle rect;
        Point centre;
    };
    std::shared_ptr<BitmapData> image_;
    std::vector<Tile> tiles_;
};

}  // namespace platform
