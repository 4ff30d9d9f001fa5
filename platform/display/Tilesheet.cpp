/*
 * Turns a flat list of numbers into textured quads, four vertices per tile, and hands them to a
 * Graphics as one batch. The flags fix the length and the layout of the records for a whole call.
 * recordLength computes that length and appendVertices walks the data by it, so the two must agree
 * on which flags add values. Tiles registered beforehand supply a source rectangle and a pivot by
 * index, unless the records carry their own rectangles.
 */
#include "kestrune/platform/display/Tilesheet.h"

#include <cmath>

namespace platform {

Tilesheet::Tilesheet(std::shared_ptr<BitmapData> image) : image_(std::move(image)) {}

// The rectangle and the pivot are copied, so centre need not outlive the call. Tiles are only ever
// appended, which keeps earlier indices valid.
int32_t Tilesheet::addTileRect(const Rectangle& rect, const Point* centre) {
    tiles_.push_back(
        {Rectangle(rect.x, rect.y, rect.width, rect.height), centre ? Point(centre->x, centre->y) : Point()});
    return static_cast<int32_t>(tiles_.size()) - 1;
}

// Without flags a record is x, y and index, 3 values; scale, rotation, RGB and alpha together make
// it 9. A 2x2 matrix replaces scale and rotation, whose flags then add nothing. The result is at
// least 3, so it can be divided by.
int32_t Tilesheet::recordLength(int32_t flags) {
    int32_t n = 2 + ((flags & TILE_RECT) ? 4 : 1);
    if (flags & TILE_TRANS_2x2) {
        n += 4;
    } else {
        if (flags & TILE_SCALE) ++n;
        if (flags & TILE_ROTATION) ++n;
    }
    if (flags & TILE_RGB) n += 3;
    if (flags & TILE_ALPHA) ++n;
    return n;
}

// With several blend bits set the first test wins: 0x30000 gives ADD.
TileBlend Tilesheet::blendOf(int32_t flags) {
    if (flags & TILE_BLEND_ADD) return TileBlend::ADD;
    if (flags & TILE_BLEND_MULTIPLY) return TileBlend::MULTIPLY;
    if (flags & TILE_BLEND_SCREEN) return TileBlend::SCREEN;
    return TileBlend::NORMAL;
}

TileBatch Tilesheet::makeBatch(std::span<const double> data, bool smooth, int32_t flags,
                               int32_t count) const {
    TileBatch batch;
    batch.texture = image_;
    batch.smooth = smooth;
    batch.blend = blendOf(flags);
    appendVertices(batch.vertices, data, flags, count);
    return batch;
}

// One piece on purpose: the per-tile loop of every hardware frame, whose branches on the flags
// are hoisted out of it.
void Tilesheet::appendVertices(std::vector<TileVertex>& out, std::span<const double> data, int32_t flags,
                               int32_t count) const {
    if (!image_) return;
    size_t n = data.size();
    // A negative count leaves the whole span in use, while 0 draws nothing.
    if (count >= 0) n = std::min(n, static_cast<size_t>(count));
    const size_t len = static_cast<size_t>(recordLength(flags));
    // An upper bound, since skipped tiles add no vertices: 20 values in records of 9 reserve room
    // for 2 tiles, 8 vertices.
    out.reserve(out.size() + n / len * 4);
    for (size_t at = 0; at + len <= n; at += len) {
        const double* p = data.data() + at;
        double x = *p++, y = *p++;
        // Plain numbers, not geometry objects: this runs for every tile of every frame.
        double rx, ry, rw, rh, cx = 0, cy = 0;
        // An inline rectangle brings no pivot, so cx and cy stay 0 and the tile hangs from its
        // top-left corner.
        if (flags & TILE_RECT) {
            rx = p[0];
            ry = p[1];
            rw = p[2];
            rh = p[3];
            p += 4;
        } else {
            double index = *p++;
            // Written as a negated range test so that NaN is refused too, before the cast to
            // size_t. A fraction is cut off, 2.7 picking tile 2. Skipping here is possible with
            // the record half read because the loop steps by len, not by p.
            if (!(index >= 0 && index < static_cast<double>(tiles_.size()))) continue;
            const Tile& t = tiles_[static_cast<size_t>(index)];
            rx = t.rect.x;
            ry = t.rect.y;
            rw = t.rect.width;
            rh = t.rect.height;
            cx = t.centre.x;
            cy = t.centre.y;
        }
        double a = 1, b = 0, c = 0, d = 1;
        if (flags & TILE_TRANS_2x2) {
            a = p[0];
            b = p[1];
            c = p[2];
            d = p[3];
            p += 4;
        } else {
            // Scale is read before rotation, matching the record order; each is consumed only when
            // its flag is set.
            double scale = (flags & TILE_SCALE) ? *p++ : 1;
            double turn = (flags & TILE_ROTATION) ? *p++ : 0;
            double cs = std::cos(turn), sn = std::sin(turn);
            // With scale 2 and a quarter turn, a is about 0, b 2, c -2 and d 0: a corner 10 to the
            // right of the pivot lands 20 below it, clockwise with y pointing down.
            a = cs * scale;
            b = sn * scale;
            c = -sn * scale;
            d = cs * scale;
        }
        double red = 1, green = 1, blue = 1, alpha = 1;
        if (flags & TILE_RGB) {
            red = p[0];
            green = p[1];
            blue = p[2];
            p += 3;
        }
        if (flags & TILE_ALPHA) alpha = *p++;

        const double us[4] = {0, rw, rw, 0};
        const double vs[4] = {0, 0, rh, rh};
        TileVertex quad[4];
        // Zero, negative and NaN sizes all fail this test.
        bool ok = rw > 0 && rh > 0;
        for (int k = 0; k < 4 && ok; ++k) {
            // Offsets are taken from the pivot, so x, y is where the pivot lands: a 16 by 16 tile
            // with centre (8, 8) at x = 100 spans 92 to 108 when unscaled and unturned. The
            // texture position ignores the pivot.
            double u = us[k] - cx, v = vs[k] - cy;
            double px = x + a * u + c * v, py = y + b * u + d * v;
            ok = std::isfinite(px) && std::isfinite(py);
            quad[k] = {static_cast<float>(px),         static_cast<float>(py),
                       static_cast<float>(rx + us[k]), static_cast<float>(ry + vs[k]),
                       static_cast<float>(red),        static_cast<float>(green),
                       static_cast<float>(blue),       static_cast<float>(alpha)};
        }
        // A tile goes in whole or not at all, which keeps the vertex count a multiple of four, as
        // tileCount expects.
        if (!ok) continue;
        out.insert(out.end(), quad, quad + 4);
    }
}

// Fills the same fields as makeBatch, but builds on the vertex vector obtained from graphics
// instead of a new one. The batch is appended even when no tile passed the checks.
void Tilesheet::drawTiles(Graphics& graphics, std::span<const double> data, bool smooth, int32_t flags,
                          int32_t count) const {
    TileBatch batch;
    batch.texture = image_;
    batch.smooth = smooth;
    batch.blend = blendOf(flags);
    batch.vertices = graphics.takeTileVertices();
    appendVertices(batch.vertices, data, flags, count);
    graphics.appendTiles(std::move(batch));
}

}  // namespace platform
