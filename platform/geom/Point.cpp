/*
 * Does vector arithmetic on points and exposes x and y as named fields.
 */
#include "kestrune/platform/geom/Point.h"

#include <cmath>

namespace platform {

double Point::get_length() const { return std::sqrt(x * x + y * y); }

// A thickness of 10 turns (3, 4) into (6, 8); a negative one reverses the direction.
void Point::normalize(double thickness) {
    // The length would be 0 here, and dividing by it would turn both coordinates into NaN.
    if (x == 0 && y == 0) return;
    double n = thickness / get_length();
    x *= n;
    y *= n;
}

double Point::distance(const Point& a, const Point& b) {
    double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

Point Point::interpolate(const Point& a, const Point& b, double f) {
    return {b.x + f * (a.x - b.x), b.y + f * (a.y - b.y)};
}

Point Point::polar(double len, double angle) { return {len * std::cos(angle), len * std::sin(angle)}; }

const FieldTable* Point::fieldTable() const {
    // Built once, on the first call, and shared by all points.
    static const FieldTable table = FieldTable().member("x", &Point::x).member("y", &Point::y);
    return &table;
}

}  // namespace platform
