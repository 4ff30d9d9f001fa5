/*
 * Tests a circle against circles, boxes and tile grids, through one collide method per kind of
 * mask that the constructor registers. Hitboxes, plain masks and solid cells all end in
 * collideGridTile, by way of hitsBox; sloped cells are clipped to a polygon and measured edge by
 * edge. Both grid tests first let nearbyCells narrow the search to the cells around the circle. A
 * change of radius goes through set_radius, which keeps the squared radius and the box size in
 * step with it and has the parent entity refreshed.
 */
#include "kestrune/engine/masks/Circle.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/masks/Grid.h"
#include "kestrune/engine/masks/MaskMath.h"
#include "kestrune/engine/masks/SlopedGrid.h"

namespace kestrune::masks {

namespace {

// The upper bound keeps the doubling in set_radius inside int32_t: 0x3FFFFFFF doubles to
// 2147483646, and one more would overflow. Zero is accepted.
void checkRadius(int32_t value) {
    if (value < 0) throw std::invalid_argument("Circle radius cannot be negative.");
    // The diameter is stored as a 32-bit size.
    if (value > 0x3FFFFFFF) throw std::invalid_argument("Circle radius is too large.");
}

// Projects the point onto the segment's line and clamps to the ends. For point (5, 3) and segment
// (0, 0) to (4, 0), t is 20 / 16, clamped to 1, so the nearest point is (4, 0) and the result 1 +
// 9 = 10. A segment of no length takes t = 0 instead of dividing by zero, and gives the distance
// to its one point.
double distanceSquaredToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
    double t = len > 0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double qx = ax + t * dx - px, qy = ay + t * dy - py;
    return qx * qx + qy * qy;
}

}  // namespace

Circle::Circle(int32_t radius, int32_t x, int32_t y) {
    checkRadius(radius);
    set_radius(radius);
    // The arguments give the top-left of the circle's box, while _x and _y hold its centre: radius
    // 10 at x = 5 stores 15.
    _x = x + radius;
    _y = y + radius;
    addCheck<&Circle::collideMask>();
    addCheck<&Circle::collideCircle>();
    addCheck<&Circle::collideHitbox>();
    addCheck<&Circle::collideGrid>();
    addCheck<&Circle::collideSlopedGrid>();
}

int32_t Circle::set_radius(int32_t value) {
    if (value == _radius) return _radius;
    // Checked before anything is assigned, so a rejected value leaves the circle as it was.
    checkRadius(value);
    _radius = value;
    // Widened before multiplying, since a radius of 50000 already squares to 2500000000, past
    // int32_t.
    _squaredRadius = static_cast<int64_t>(value) * value;
    set_width(value * 2);
    set_height(value * 2);
    // A circle in a list leaves the refresh to the list; otherwise update runs, and only with a
    // parent to write to.
    if (list) {
        list->update();
    } else if (get_parent()) {
        update();
    }
    return _radius;
}

void Circle::update() {
    Entity* p = get_parent();
    if (!p) return;
    // The origin is the box's top-left offset negated: radius 10 with _x = 15 puts the left edge
    // at 5 and originX at -5.
    p->originX = _radius - _x;
    p->originY = _radius - _y;
    p->width = p->height = 2 * _radius;
    if (list) list->update();
}

void Circle::project(const platform::Point& axis, math::Projection& projection) const {
    (void)axis;
    // A circle spans the same length whatever the axis, so the axis is ignored. The span is
    // relative to the circle's centre and is in pixels for an axis of unit length.
    projection.min = -_radius;
    projection.max = _radius;
}

// Takes the box by its centre (x1, y1) and half sizes, and the circle by its centre (x2, y2). By
// symmetry only the absolute distances matter.
bool Circle::collideGridTile(double x1, double y1, double halfWidth, double halfHeight, double x2,
                             double y2) const {
    const double r = _radius;
    const double dx = std::abs(x2 - x1);
    if (!(dx <= halfWidth + r)) return false;  // also rejects NaN
    const double dy = std::abs(y2 - y1);
    if (!(dy <= halfHeight + r)) return false;
    // Level with a side, the checks above already prove contact. Otherwise the nearest point is a
    // corner: with half sizes 8, radius 5 and distances 11 and 12, the excess is 3 and 4, and 25
    // <= 25 counts as a hit.
    if (dx <= halfWidth || dy <= halfHeight) return true;
    const double ex = dx - halfWidth, ey = dy - halfHeight;
    return ex * ex + ey * ey <= static_cast<double>(_squaredRadius);
}

bool Circle::hitsBox(double left, double top, double width, double height) const {
    return collideGridTile(left + width * 0.5, top + height * 0.5, width * 0.5, height * 0.5, centerX(),
                           centerY());
}

bool Circle::collideCircle(Circle& other) {
    // Summed as double, because two large radii could overflow int32_t. The comparison below is
    // strict, so circles that only touch do not collide: radii 3 and 4 with centres 7 apart give
    // 49 > 49, false.
    const double rr = static_cast<double>(_radius) + other._radius;
    const double dx = centerX() - other.centerX(), dy = centerY() - other.centerY();
    return rr * rr > dx * dx + dy * dy;
}

bool Circle::collideHitbox(Hitbox& other) {
    return hitsBox(detail::parentX(other) + other.get_x(), detail::parentY(other) + other.get_y(),
                   other.get_width(), other.get_height());
}

bool Circle::collideMask(Mask& other) {
    // The other mask is judged by its bounding box alone.
    const detail::Box b = detail::parentBox(other);
    return hitsBox(b.left, b.top, b.width, b.height);
}

// A solid cell answers as a Hitbox over it would, so a cell that the circle only touches counts.
bool Circle::collideGrid(Grid& grid) {
    const detail::CellAxis ax = detail::columnsOf(grid), ay = detail::rowsOf(grid);
    int32_t c0, c1, r0, r1;
    if (!nearbyCells(ax, ay, c0, c1, r0, r1)) return false;
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t column = c0; column <= c1; ++column) {
            if (grid.getTileXY(column, row) && hitsBox(ax.lo(column), ay.lo(row), ax.size, ay.size)) {
                return true;
            }
        }
    }
    return false;
}

// Yields inclusive cell ranges around the circle's bounding square; the callers still test each
// cell exactly. A centre that is not finite is refused before it can be turned into cell indices,
// and an empty range returns false.
bool Circle::nearbyCells(const detail::CellAxis& ax, const detail::CellAxis& ay, int32_t& c0, int32_t& c1,
                         int32_t& r0, int32_t& r1) const {
    const double cx = centerX(), cy = centerY(), r = _radius;
    if (!std::isfinite(cx) || !std::isfinite(cy)) return false;
    detail::nearby(ax, cx - r, cx + r, c0, c1);
    detail::nearby(ay, cy - r, cy + r, r0, r1);
    return c0 <= c1 && r0 <= r1;
}

// A slope cell is tested as the convex part of the cell on the solid side of its line: the
// circle collides when its centre lies in that part or an edge of it lies within the radius.
// (Testing the centre against the unbounded line alone lets circles that lie beyond the cell's
// corner collide.)
bool Circle::collideSlopedGrid(SlopedGrid& grid) {
    const detail::CellAxis ax = detail::columnsOf(grid), ay = detail::rowsOf(grid);
    const double tw = ax.size, th = ay.size, cx = centerX(), cy = centerY();
    const double rr = static_cast<double>(_squaredRadius);
    int32_t c0, c1, r0, r1;
    if (!nearbyCells(ax, ay, c0, c1, r0, r1)) return false;
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t column = c0; column <= c1; ++column) {
            const SlopedGrid::Tile& tile = grid.cell(column, row);
            const double tx = ax.lo(column), ty = ay.lo(row);
            if (tile.type == TileType::Solid) {
                if (hitsBox(tx, ty, tw, th)) return true;
                continue;
            }
            // Cells that are neither solid nor one of the two slopes never collide.
            if (tile.type != TileType::AboveSlope && tile.type != TileType::BelowSlope) continue;
            // Signed side of the line, negative or zero on the solid side.
            const double ey = tile.slope * tw, y1 = ty + tile.yOffset;
            // The line runs from (tx, y1) to (tx + tw, y1 + ey). With a 16-pixel cell at the
            // origin, slope 1 and no offset, point (4, 12) gives 16 * 12 - 16 * 4 = 128: outside
            // for AboveSlope, and solid for BelowSlope, whose sign flips it.
            const double sign = tile.type == TileType::AboveSlope ? 1 : -1;
            const auto side = [&](double px, double py) { return sign * (tw * (py - y1) - ey * (px - tx)); };
            // Clip the cell's corners to the solid side (one half-plane over a convex quad).
            const double corners[4][2] = {{tx, ty}, {tx + tw, ty}, {tx + tw, ty + th}, {tx, ty + th}};
            // Each of the four edges adds at most two points, so eight places suffice.
            double poly[8][2];
            int n = 0;
            for (int i = 0; i < 4; ++i) {
                const double* p = corners[i];
                const double* q = corners[(i + 1) % 4];
                const double sp = side(p[0], p[1]), sq = side(q[0], q[1]);
                if (sp <= 0) {
                    poly[n][0] = p[0];
                    poly[n][1] = p[1];
                    ++n;
                }
                // Strict signs on both ends keep a corner lying exactly on the line from being
                // added twice, since the test above has already kept it. For sp = -64 and sq =
                // 192, t is 0.25, a quarter of the way from p to q.
                if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0)) {
                    const double t = sp / (sp - sq);
                    poly[n][0] = p[0] + t * (q[0] - p[0]);
                    poly[n][1] = p[1] + t * (q[1] - p[1]);
                    ++n;
                }
            }
            if (n == 0) continue;
            const bool centreInCell = cx >= tx && cx <= tx + tw && cy >= ty && cy <= ty + th;
            // Needed besides the edge test, as a small circle deep inside the solid part reaches
            // none of its edges.
            if (centreInCell && side(cx, cy) <= 0) return true;
            // The index wraps to close the polygon. If the line leaves just one corner, the edge
            // runs from that point to itself, which the distance function allows.
            for (int i = 0; i < n; ++i) {
                const double* p = poly[i];
                const double* q = poly[(i + 1) % n];
                if (distanceSquaredToSegment(cx, cy, p[0], p[1], q[0], q[1]) <= rr) return true;
            }
        }
    }
    return false;
}

void Circle::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    // Without a camera the offset is 0. The camera is subtracted before scaling, and the radius
    // follows scaleX alone.
    const double camX = Kes::camera ? Kes::camera->x : 0, camY = Kes::camera ? Kes::camera->y : 0;
    graphics.drawCircle((centerX() - camX) * scaleX, (centerY() - camY) * scaleY, _radius * scaleX);
}

}  // namespace kestrune::masks
