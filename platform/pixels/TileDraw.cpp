/*
 * Draws a tile batch one quad at a time by turning each into a drawImage call. Three corners of a
 * quad, taken to target space by the world matrix, give the map from sheet pixels, and the first
 * vertex supplies the tint that is joined with the caller's colour transform.
 */
#include "kestrune/platform/pixels/TileDraw.h"

#include <cmath>

namespace platform {

BlendMode blendModeOf(TileBlend blend) {
    switch (blend) {
        case TileBlend::ADD:
            return BlendMode::ADD;
        case TileBlend::MULTIPLY:
            return BlendMode::MULTIPLY;
        case TileBlend::SCREEN:
            return BlendMode::SCREEN;
        case TileBlend::NORMAL:
            break;
    }
    return BlendMode::NORMAL;
}

void drawTileBatch(BitmapData& target, const TileBatch& batch, const Matrix& world, const Compose& compose) {
    if (!batch.texture) return;
    const BitmapData& sheet = *batch.texture;
    Compose c = compose;
    if (batch.blend != TileBlend::NORMAL) c.blend = blendModeOf(batch.blend);
    // Four vertices make a tile; an incomplete group at the end is ignored.
    for (size_t t = 0; t + 4 <= batch.vertices.size(); t += 4) {
        const TileVertex& v0 = batch.vertices[t];
        const TileVertex& v1 = batch.vertices[t + 1];
        const TileVertex& v3 = batch.vertices[t + 3];
        double w = double(v1.u) - v0.u, h = double(v3.v) - v0.v;
        // Guards the divisions below; the negated form also skips NaN sizes.
        if (!(w > 0 && h > 0)) continue;
        Point p0 = world.transformPoint(Point(v0.x, v0.y));
        Point p1 = world.transformPoint(Point(v1.x, v1.y));
        Point p3 = world.transformPoint(Point(v3.x, v3.y));
        // The map from sheet pixels to target pixels.
        Matrix m((p1.x - p0.x) / w, (p1.y - p0.y) / w, (p3.x - p0.x) / h, (p3.y - p0.y) / h, 0, 0);
        // Picks the offset that puts sheet point (u, v) of the first corner on p0. At scale 2 with
        // u = 32 and p0.x = 100, tx is 100 - 64 = 36.
        m.tx = p0.x - m.a * v0.u - m.c * v0.v;
        m.ty = p0.y - m.b * v0.u - m.d * v0.v;
        ColorTransform tint(v0.r, v0.g, v0.b, v0.a);
        ColorTransform combined;
        if (compose.colorTransform) {
            combined = *compose.colorTransform;
            combined.concat(tint);
        } else {
            combined = tint;
        }
        // combined lives for one pass of the loop, so the pointer is set anew for each tile.
        c.colorTransform = combined.isIdentity() ? nullptr : &combined;
        PixelRect src{floorInt(v0.u), floorInt(v0.v), floorInt(double(v0.u) + w), floorInt(double(v0.v) + h)};
        drawImage(target, sheet, src, m, c, batch.smooth);
    }
}

}  // namespace platform
