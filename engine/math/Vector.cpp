/*
 * Holds the vector operations that need a root or trigonometry; of these only normalize changes
 * its argument.
 */
#include "kestrune/engine/math/Vector.h"

#include <cmath>

namespace kestrune::math {

// With y growing downward a positive angle turns clockwise on screen: (1, 0) turned by pi/2 gives
// about (0, 1).
platform::Point Vector::rotate(const platform::Point& v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

void Vector::normalize(platform::Point& v, double size) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len == 0) {
        v.x = v.y = 0;
        return;
    }
    v.x = v.x / len * size;
    v.y = size * (v.y / len);
}

double Vector::get_length(const platform::Point& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

double Vector::get_angle(const platform::Point& v) { return std::atan2(v.y, v.x); }

platform::Point Vector::get_unit(const platform::Point& v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y);
    return {v.x / len, v.y / len};
}

}  // namespace kestrune::math
