/*
 * Holds the vector operations that need maths or text functions; unit and set_length both build on
 * normalise.
 */
#include "kestrune/physics/Vec2.h"

#include <cmath>

#include "kestrune/platform/runtime/Float.h"

namespace physics {

Vec2 Vec2::fromPolar(double length, double angle) {
    return {length * std::cos(angle), length * std::sin(angle)};
}

double Vec2::get_length() const { return std::hypot(x, y); }

Vec2 Vec2::unit() const {
    Vec2 v = *this;
    v.normalise();
    return v;
}

Vec2& Vec2::normalise() & {
    double len = get_length();
    // A zero, infinite or NaN length leaves the vector as it is; (3, 4) has length 5 and becomes
    // (0.6, 0.8).
    if (len > 0 && std::isfinite(len)) {
        x /= len;
        y /= len;
    }
    return *this;
}

double Vec2::set_length(double length) & {
    normalise();
    x *= length;
    y *= length;
    return length;
}

double Vec2::get_angle() const {
    // Also catches negative zeros, for which atan2 could return pi.
    if (x == 0 && y == 0) return 0;
    return std::atan2(y, x);
}

std::string Vec2::toString() const {
    return "{ x: " + platform::floatToString(x) + " y: " + platform::floatToString(y) + " }";
}

}  // namespace physics
