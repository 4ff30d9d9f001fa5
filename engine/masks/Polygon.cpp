/*
 * Holds a convex outline as vertices plus one unit normal per distinct edge direction, and decides
 * collisions from these. The constructor and set_points check the vertices, then updateAxes
 * rebuilds the normals, drops repeats and refreshes the bounds; rotate turns vertices and normals
 * together so that they stay matched. The separating-axis tests shift one shape's projection into
 * the other's frame and answer false at the first axis with a gap. Vertices stay relative to the
 * polygon's position, so the tests add left() and top() themselves.
 */
#include "kestrune/engine/masks/Polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/masks/Circle.h"
#include "kestrune/engine/masks/Grid.h"
#include "kestrune/engine/masks/MaskMath.h"
#include "kestrune/engine/math/Projection.h"
#include "kestrune/engine/math/Vector.h"

namespace kestrune::masks {

namespace {

const platform::Point kVertical(0, 1);
const platform::Point kHorizontal(1, 0);

struct Interval {
    double min, max;
};

Interval projectPoints(const Polygon::Points& points, const platform::Point& axis) {
    Interval in{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const auto& p : points) {
        const double v = axis.x * p.x + axis.y * p.y;
        in.min = std::min(in.min, v);
        in.max = std::max(in.max, v);
    }
    return in;
}

// The box (0, 0) .. (w, h) on an axis.
Interval projectBox(double w, double h, const platform::Point& axis) {
    // Each end sums the extremes of the two sides, which spares trying four corners: axis (0.6,
    // -0.8) and a 10 x 5 box give a = 6, b = -4 and the interval -4 .. 6.
    const double a = axis.x * w, b = axis.y * h;
    return {std::min(0.0, a) + std::min(0.0, b), std::max(0.0, a) + std::max(0.0, b)};
}

}  // namespace

void Polygon::check(const Points& points) {
    if (points.size() < 3) throw std::runtime_error("The polygon needs at least 3 sides.");
    double area = 0, extent = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        const auto& q = points[(i + 1) % points.size()];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            throw std::invalid_argument("The polygon's points must be finite numbers.");
        }
        // Shoelace sum, twice the signed area: (0, 0), (4, 0), (0, 3) give 12. The limit below
        // grows with extent squared, so it does not depend on the polygon's size; here extent is 4
        // and the limit 1.6e-11.
        area += p.x * q.y - q.x * p.y;
        extent = std::max({extent, std::abs(p.x - points[0].x), std::abs(p.y - points[0].y)});
    }
    // A shape without area has no inside: its separating-axis tests would not be decided.
    if (!(std::abs(area) > 1e-12 * extent * extent) || extent == 0) {
        throw std::invalid_argument("The polygon's points must not all lie on one line.");
    }
}

Polygon::Polygon(Points points, const platform::Point* origin_) {
    check(points);
    _points = std::move(points);
    addCheck<&Polygon::collideMask>();
    addCheck<&Polygon::collideHitbox>();
    addCheck<&Polygon::collideGrid>();
    addCheck<&Polygon::collideCircle>();
    addCheck<&Polygon::collidePolygon>();
    if (origin_) origin = platform::Point(origin_->x, origin_->y);
    _angle = 0;
    updateAxes();
}

std::shared_ptr<Polygon> Polygon::createPolygon(int32_t sides, double radius, double angle) {
    if (sides < 3) throw std::runtime_error("The polygon needs at least 3 sides.");
    Points points;
    points.reserve(sides);
    for (int32_t k = 0; k < sides; ++k) {
        // The first vertex is the leftmost: 4 sides and radius 10 give about (0, 10), (10, 0),
        // (20, 10), (10, 20). The centre becomes the pivot, so set_angle turns the shape in place.
        const double t = k * 2 * std::numbers::pi / sides + std::numbers::pi;
        points.emplace_back(radius + std::cos(t) * radius, radius + std::sin(t) * radius);
    }
    const platform::Point centre(radius, radius);
    auto polygon = std::make_shared<Polygon>(std::move(points), &centre);
    polygon->set_angle(angle);
    return polygon;
}

std::shared_ptr<Polygon> Polygon::createFromArray(const std::vector<double>& values) {
    Points points;
    for (size_t i = 0; i < values.size(); i += 2) {
        points.emplace_back(values[i], i + 1 < values.size() ? values[i + 1] : 0);
    }
    return std::make_shared<Polygon>(std::move(points));
}

void Polygon::rotate(double angle) {
    _angle += angle;
    // The sign is flipped because y grows downwards: 90 degrees takes (10, 0) about a pivot at (0,
    // 0) to (0, -10), which is up on screen.
    const double a = angle * (std::numbers::pi / -180);
    for (auto& p : _points) {
        const double dx = p.x - origin.x, dy = p.y - origin.y;
        const double t = std::atan2(dy, dx), len = std::sqrt(dx * dx + dy * dy);
        p.x = std::cos(a + t) * len + origin.x;
        p.y = len * std::sin(a + t) + origin.y;
    }
    // Normals are directions, so they turn about zero and not about origin. Their relative angles
    // stay the same, so generateAxes and removeDuplicateAxes need not run again.
    for (auto& v : _axes) {
        const double t = std::atan2(v.y, v.x);
        v.x = std::cos(a + t);
        v.y = std::sin(a + t);
    }
}

double Polygon::set_angle(double value) {
    if (value == _angle) return value;
    if (!std::isfinite(value)) throw std::invalid_argument("A polygon's angle must be a number.");
    rotate(value - _angle);
    // Without a list or parent the bounds keep their earlier values until the next update().
    if (list || get_parent()) update();
    return value;
}

const Polygon::Points& Polygon::set_points(Points value) {
    // Refused points leave the polygon as it was. _angle is not reset: the new vertices are taken
    // as the outline at the current angle.
    check(value);
    _points = std::move(value);
    // Also without a parent: the axes would otherwise stay those of the old points for good,
    // since getting a parent later recomputes only the bounds.
    updateAxes();
    return _points;
}

void Polygon::generateAxes() {
    _axes.clear();
    const size_t n = _points.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = i == 0 ? n - 1 : i - 1;
        // The edge from j to i, turned by a quarter: (0, 0) to (4, 0) gives (0, -4), normalized to
        // (0, -1). removeDuplicateAxes compares components and so needs equal lengths.
        platform::Point axis(_points[i].y - _points[j].y, -(_points[i].x - _points[j].x));
        math::Vector::normalize(axis, 1);
        _axes.push_back(axis);
    }
}

// An axis equal or opposite to an earlier one (within EPSILON) separates nothing new; the
// earlier one stays.
void Polygon::removeDuplicateAxes() {
    // Walks backwards so that an erase moves only axes already looked at; index 0 is never
    // removed. A rectangle's four normals shrink to two.
    for (size_t i = _axes.size(); i-- > 1;) {
        const auto& a = _axes[i];
        for (size_t j = 0; j < i; ++j) {
            const auto& b = _axes[j];
            if ((std::abs(a.x - b.x) < EPSILON && std::abs(a.y - b.y) < EPSILON) ||
                (std::abs(b.x + a.x) < EPSILON && std::abs(a.y + b.y) < EPSILON)) {
                _axes.erase(_axes.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

void Polygon::updateAxes() {
    generateAxes();
    removeDuplicateAxes();
    update();
}

void Polygon::project(const platform::Point& axis, math::Projection& projection) const {
    const Interval in = projectPoints(_points, axis);
    projection.min = in.min;
    projection.max = in.max;
}

void Polygon::update() {
    const Interval h = projectPoints(_points, kHorizontal), v = projectPoints(_points, kVertical);
    const int32_t a = platform::floorInt(h.min + 0.5), e = platform::floorInt(v.min + 0.5);
    // Rounds the extent itself, not the difference of rounded ends: 0.4 .. 10.6 gives a = 0 and a
    // width of 10, though the right end alone would round to 11.
    _width = platform::floorInt(h.max - h.min + 0.5);
    _height = platform::floorInt(v.max - v.min + 0.5);
    minX = a + _x;
    minY = e + _y;
    maxX = _x + a + _width;
    maxY = minY + _height;
    // A list takes precedence: it gets its own update() call, and the parent is not written from
    // here.
    if (list) {
        list->update();
        return;
    }
    if (Entity* p = get_parent()) {
        p->originX = -a - _x;
        p->originY = -_y - e;
        p->width = _width;
        p->height = _height;
    }
}

bool Polygon::separatedBy(const platform::Point& axis, const Mask& other, double offX, double offY) const {
    Interval mine = projectPoints(_points, axis);
    math::Projection theirs;
    other.project(axis, theirs);
    // The projected offset moves the whole interval, so no vertices are copied. Ranges 5 .. 15 and
    // 15 .. 20 are not separated, because both comparisons are strict.
    const double shift = axis.x * offX + axis.y * offY;
    mine.min += shift;
    mine.max += shift;
    return mine.min > theirs.max || theirs.min > mine.max;
}

bool Polygon::collideHitbox(Hitbox& other) { return collideMask(other); }

bool Polygon::collideMask(Mask& other) {
    const double offX = left() - detail::parentX(other), offY = top() - detail::parentY(other);
    // A NaN offset would make both comparisons in separatedBy false and so read as a hit on each
    // axis.
    if (!std::isfinite(offX) || !std::isfinite(offY)) return false;
    // _axes holds only this polygon's edge normals; a box adds the two upright directions, and the
    // gap may show on one of those alone.
    if (separatedBy(kVertical, other, offX, offY) || separatedBy(kHorizontal, other, offX, offY))
        return false;
    for (const auto& axis : _axes) {
        if (separatedBy(axis, other, offX, offY)) return false;
    }
    return true;
}

bool Polygon::collideBoxAt(double boxLeft, double boxTop, double width, double height) const {
    const double offX = left() - boxLeft, offY = top() - boxTop;
    if (!std::isfinite(offX) || !std::isfinite(offY) || !std::isfinite(width) || !std::isfinite(height))
        return false;
    const auto separated = [&](const platform::Point& axis) {
        Interval mine = projectPoints(_points, axis);
        const Interval box = projectBox(width, height, axis);
        const double shift = axis.x * offX + axis.y * offY;
        return mine.min + shift > box.max || box.min > mine.max + shift;
    };
    if (separated(kVertical) || separated(kHorizontal)) return false;
    for (const auto& axis : _axes) {
        if (separated(axis)) return false;
    }
    return true;
}

bool Polygon::collidePolygon(Polygon& other) {
    const double offX = left() - other.left(), offY = top() - other.top();
    if (!std::isfinite(offX) || !std::isfinite(offY)) return false;
    const auto separated = [&](const platform::Point& axis) {
        Interval a = projectPoints(_points, axis);
        const Interval b = projectPoints(other._points, axis);
        const double shift = axis.x * offX + axis.y * offY;
        return a.min + shift > b.max || b.min > a.max + shift;
    };
    // The normals of both shapes are needed, as the only gap may lie along a normal of either one.
    // The fixed upright axes are not, since neither shape is treated as a box.
    for (const auto& axis : _axes) {
        if (separated(axis)) return false;
    }
    for (const auto& axis : other._axes) {
        if (separated(axis)) return false;
    }
    return true;
}

bool Polygon::collideCircle(Circle& circle) {
    const double px = left(), py = top(), cx = circle.centerX(), cy = circle.centerY();
    if (!std::isfinite(cx - px) || !std::isfinite(cy - py)) return false;
    const size_t n = _points.size();
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const auto& pi = _points[i];
        const auto& pj = _points[i == 0 ? n - 1 : i - 1];
        // Counts the edges crossed by a ray from the circle's centre to the right; an odd count
        // means inside. The first condition holds only if the ends differ in height, so the
        // divisor is never zero. For the square 0 .. 10 and centre (4, 5), only the edge at x = 10
        // counts.
        if ((py + pi.y > cy) != (py + pj.y > cy) &&
            px + pi.x + (pj.x - pi.x) * (cy - py - pi.y) / (pj.y - pi.y) > cx) {
            inside = !inside;
        }
    }
    if (inside) return true;
    const double r = circle.get_radius();
    for (size_t i = 0; i < n; ++i) {
        const auto& pi = _points[i];
        const auto& pj = _points[i == 0 ? n - 1 : i - 1];
        const double len = (pi.x - pj.x) * (pi.x - pj.x) + (pi.y - pj.y) * (pi.y - pj.y);
        if (len == 0) continue;
        // t places the centre along the edge, 0 at pi and 1 at pj; beyond that range an end is
        // nearest. Edge (0, 0) to (10, 0), centre (4, 3) and radius 3 give t = 0.4, the point (4,
        // 0) and 9 >= 9, a hit.
        const double t = ((pj.x - pi.x) * (cx - px - pi.x) + (pj.y - pi.y) * (cy - py - pi.y)) / len;
        double qx = pi.x, qy = pi.y;
        if (t > 1) {
            qx = pj.x;
            qy = pj.y;
        } else if (t >= 0) {
            qx = pi.x + t * (pj.x - pi.x);
            qy = pi.y + t * (pj.y - pi.y);
        }
        const double dx = cx - px - qx, dy = cy - py - qy;
        if (r * r >= dx * dx + dy * dy) return true;
    }
    return false;
}

// Only the cells near the polygon's current extent can touch it (the stored bounds may be
// stale, so the extent is projected afresh); a cell that touches it from outside counts.
bool Polygon::collideGrid(Grid& grid) {
    const detail::CellAxis ax = detail::columnsOf(grid), ay = detail::rowsOf(grid);
    const Interval h = projectPoints(_points, kHorizontal), v = projectPoints(_points, kVertical);
    const double x0 = left() + h.min, x1 = left() + h.max, y0 = top() + v.min, y1 = top() + v.max;
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return false;
    int32_t c0, c1, r0, r1;
    detail::nearby(ax, x0, x1, c0, c1);
    detail::nearby(ay, y0, y1, r0, r1);
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t column = c0; column <= c1; ++column) {
            // The extent only picks candidates: a solid cell under an empty corner of it is still
            // ruled out by collideBoxAt.
            if (grid.getTileXY(column, row) && collideBoxAt(ax.lo(column), ay.lo(row), ax.size, ay.size))
                return true;
        }
    }
    return false;
}

void Polygon::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    const double camX = Kes::camera ? Kes::camera->x : 0, camY = Kes::camera ? Kes::camera->y : 0;
    const double ox = left() - camX, oy = top() - camY;
    graphics.beginFill(0x0000FF, 0.3);
    // Starts at the last vertex so that the first lineTo draws the closing edge.
    graphics.moveTo((_points.back().x + ox) * scaleX, (_points.back().y + oy) * scaleY);
    for (const auto& p : _points) graphics.lineTo((p.x + ox) * scaleX, (p.y + oy) * scaleY);
    graphics.endFill();
    graphics.drawCircle((origin.x + ox) * scaleX, (origin.y + oy) * scaleY, 2);
}

}  // namespace kestrune::masks
