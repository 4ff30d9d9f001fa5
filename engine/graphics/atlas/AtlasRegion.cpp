#include "kestrune/engine/graphics/atlas/AtlasRegion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune::graphics::atlas {

// A null rectangle is replaced, so the other methods can use _rect unchecked.
AtlasRegion::AtlasRegion(std::shared_ptr<AtlasData> parent, std::shared_ptr<platform::Rectangle> rect)
    : _rect(rect ? std::move(rect) : std::make_shared<platform::Rectangle>()), _parent(std::move(parent)) {}

std::shared_ptr<AtlasRegion> AtlasRegion::clip(const platform::Rectangle& clipRect,
                                               const platform::Point* center) const {
    (void)center;
    if (rotated || trim) return clipUpright(clipRect);
    platform::Rectangle r(clipRect.x, clipRect.y, clipRect.width, clipRect.height);
    if (r.x + r.width > _rect->width) r.width = _rect->width - r.x;
    if (r.y + r.height > _rect->height) r.height = _rect->height - r.y;
    if (r.width < 0) r.width = 0;
    if (r.height < 0) r.height = 0;
    r.x += _rect->x;
    r.y += _rect->y;
    return std::make_shared<AtlasRegion>(_parent, r.clone());
}

std::shared_ptr<AtlasRegion> AtlasRegion::clipUpright(const platform::Rectangle& clipRect) const {
    // The clip is cut to the upright box as an unturned region's is cut to its rectangle.
    platform::Rectangle box(clipRect.x, clipRect.y, clipRect.width, clipRect.height);
    box.width = std::max(0.0, std::min(box.width, uprightWidth() - box.x));
    box.height = std::max(0.0, std::min(box.height, uprightHeight() - box.y));
    // The stored part in upright pixels, and the part of it that the clip keeps.
    const double sx = trim ? trim->x : 0, sy = trim ? trim->y : 0;
    const double sw = rotated ? _rect->height : _rect->width, sh = rotated ? _rect->width : _rect->height;
    const double left = std::max(box.x, sx), top = std::max(box.y, sy);
    const double right = std::max(left, std::min(box.x + box.width, sx + sw));
    const double bottom = std::max(top, std::min(box.y + box.height, sy + sh));
    const double u = left - sx, v = top - sy, w = right - left, h = bottom - top;
    // Upright (X, Y) of the stored part is sheet (width - Y, X) from the rectangle's corner
    // when rotated.
    auto rect =
        rotated ? std::make_shared<platform::Rectangle>(_rect->x + _rect->width - v - h, _rect->y + u, h, w)
                : std::make_shared<platform::Rectangle>(_rect->x + u, _rect->y + v, w, h);
    auto region = std::make_shared<AtlasRegion>(_parent, rect);
    region->rotated = rotated;
    region->trim = Trim{left - box.x, top - box.y, box.width, box.height};
    return region;
}

double AtlasRegion::uprightWidth() const {
    if (trim) return trim->width;
    return rotated ? _rect->height : _rect->width;
}

double AtlasRegion::uprightHeight() const {
    if (trim) return trim->height;
    return rotated ? _rect->width : _rect->height;
}

void AtlasRegion::placeStoredCorner(double& tx, double& ty, double a, double b, double c, double d) const {
    // The tile's own origin is the stored rectangle's top-left. Turned back, that corner is the
    // bottom-left of the upright stored part, rect.width below its top; trimming moves the part
    // inside the upright box.
    const double u = trim ? trim->x : 0;
    const double v = (trim ? trim->y : 0) + (rotated ? _rect->width : 0);
    tx += a * u + c * v;
    ty += b * u + d * v;
}

void AtlasRegion::draw(double x, double y, int32_t layer, double scaleX, double scaleY, double angle,
                       double red, double green, double blue, double alpha, std::optional<bool> smooth) {
    if (!_parent) return;  // a destroyed region, or one of no image, has nothing to draw
    bool s = smooth.value_or(Atlas::smooth);
    if (rotated || trim) {
        // The matrix that prepareTile builds for angle, before the turn of a rotated region.
        double a = scaleX, b = 0, c = 0, d = scaleY;
        if (angle != 0) {
            const double theta = (std::numbers::pi / -180) * -angle;
            const double cs = std::cos(theta), sn = std::sin(theta);
            a = cs * scaleX;
            b = -sn * scaleY;
            c = sn * scaleX;
            d = cs * scaleY;
        }
        placeStoredCorner(x, y, a, b, c, d);
    }
    if (rotated) angle += 90;
    _parent->prepareTile(*_rect, x, y, layer, scaleX, scaleY, angle, red, green, blue, alpha, s);
}

void AtlasRegion::drawMatrix(double tx, double ty, double a, double b, double c, double d, int32_t layer,
                             double red, double green, double blue, double alpha,
                             std::optional<bool> smooth) {
    if (!_parent) return;
    bool s = smooth.value_or(Atlas::smooth);
    if (rotated || trim) placeStoredCorner(tx, ty, a, b, c, d);
    if (rotated) {
        // The stored picture is turned back in its own frame, before the caller's matrix: sheet
        // axis u runs up the picture and v across it. Turning after the matrix instead would
        // stretch a rotated region along the wrong axis under an unequal scale or a mirror.
        const double theta = (std::numbers::pi / -180) * 90;
        const double cs = std::cos(theta), sn = std::sin(theta);
        const double a2 = a * cs + c * sn, b2 = b * cs + d * sn;
        const double c2 = c * cs - a * sn, d2 = d * cs - b * sn;
        a = a2, b = b2, c = c2, d = d2;
    }
    _parent->prepareTileMatrix(*_rect, layer, tx, ty, a, b, c, d, red, green, blue, alpha, s);
}

void AtlasRegion::destroy() {
    if (!_parent) return;
    _parent->destroy();
    // Only this region lets go of the sheet; a second destroy then does nothing.
    _parent.reset();
}

std::string AtlasRegion::toString() const {
    using platform::floatToString;
    return "[AtlasRegion (x=" + floatToString(_rect->x) + ", y=" + floatToString(_rect->y) +
           ", w=" + floatToString(_rect->width) + ", h=" + floatToString(_rect->height) + ")]";
}

}  // namespace kestrune::graphics::atlas
