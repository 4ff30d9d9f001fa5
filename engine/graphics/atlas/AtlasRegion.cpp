/*
 * Turns a rectangle of a sheet into tile records by handing it, with position, matrix or angle and
 * colour, to the parent sheet. Both draw methods settle the smoothing at the time of the call and
 * add the quarter turn of a rotated region. A region without a parent draws nothing.
 */
#include "engine/graphics/atlas/AtlasRegion.h"

#include <cmath>
#include <numbers>

#include "engine/graphics/atlas/Atlas.h"
#include "engine/graphics/atlas/AtlasData.h"
#include "platform/runtime/Float.h"

namespace kestrune::graphics::atlas {

// A null rectangle is replaced, so the other methods can use _rect unchecked.
AtlasRegion::AtlasRegion(std::shared_ptr<AtlasData> parent, std::shared_ptr<platform::Rectangle> rect)
    : _rect(rect ? std::move(rect) : std::make_shared<platform::Rectangle>()), _parent(std::move(parent)) {}

std::shared_ptr<AtlasRegion> AtlasRegion::clip(const platform::Rectangle& clipRect,
                                               const platform::Point* center) const {
    (void)center;
    platform::Rectangle r(clipRect.x, clipRect.y, clipRect.width, clipRect.height);
    // The limits are tested while r is still relative to the region; the sheet offset is added
    // afterwards. In a region at x 10 and 100 wide, a clip at 80 of width 50 becomes 20 wide at
    // sheet x 90. A clip starting at 120 gets width -20, raised to 0 below.
    if (r.x + r.width > _rect->width) r.width = _rect->width - r.x;
    if (r.y + r.height > _rect->height) r.height = _rect->height - r.y;
    if (r.width < 0) r.width = 0;
    if (r.height < 0) r.height = 0;
    r.x += _rect->x;
    r.y += _rect->y;
    return std::make_shared<AtlasRegion>(_parent, r.clone());
}

void AtlasRegion::draw(double x, double y, int32_t layer, double scaleX, double scaleY, double angle,
                       double red, double green, double blue, double alpha, std::optional<bool> smooth) {
    if (!_parent) return;  // a destroyed region, or one of no image, has nothing to draw
    bool s = smooth.value_or(Atlas::smooth);
    if (rotated) angle += 90;
    _parent->prepareTile(*_rect, x, y, layer, scaleX, scaleY, angle, red, green, blue, alpha, s);
}

void AtlasRegion::drawMatrix(double tx, double ty, double a, double b, double c, double d, int32_t layer,
                             double red, double green, double blue, double alpha,
                             std::optional<bool> smooth) {
    if (!_parent) return;
    bool s = smooth.value_or(Atlas::smooth);
    if (rotated) {
        // With cosine 0 and sine -1 (up to rounding), (a, b) becomes (b, -a) and (c, d) becomes
        // (d, -c). The identity turns into 0, -1, 1, 0, the same matrix draw gets from its added
        // 90 degrees.
        double theta = (std::numbers::pi / -180) * 90;
        double cs = std::cos(theta), sn = std::sin(theta);
        double a2 = a * cs - b * sn, b2 = a * sn + b * cs;
        double c2 = c * cs - d * sn, d2 = c * sn + d * cs;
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
