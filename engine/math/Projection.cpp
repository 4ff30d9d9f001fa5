/*
 * Formats the interval as text and fits it around a box by projecting all four corners.
 */
#include "kestrune/engine/math/Projection.h"

#include <algorithm>
#include <limits>

#include "kestrune/platform/runtime/Float.h"

namespace kestrune::math {

std::string Projection::toString() const {
    return "[ " + platform::floatToString(min) + ", " + platform::floatToString(max) + " ]";
}

void Projection::setToBox(const platform::Point& axis, double x0, double y0, double x1, double y1) {
    const double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    // For axis (1, -1) and box [0, 2] x [0, 3] the corners give 0, 2, -3 and -1, so the interval
    // is [-3, 2].
    for (const auto& c : corners) {
        const double v = axis.x * c[0] + axis.y * c[1];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    min = lo;
    max = hi;
}

}  // namespace kestrune::math
