#pragma once
// 2-D vector operations over the platform's Point: a Vector is a Point, viewed through these
// statics. Operations documented as "new" return a fresh point; invert and normalize change
// the point they are given.
#include "kestrune/platform/geom/Point.h"

namespace kestrune::math {

class Vector {
public:
    Vector() = delete;

    static platform::Point _new(double x = 0, double y = 0) { return {x, y}; }
    // The same object, seen as a point.
    static platform::Point& toPoint(platform::Point& v) { return v; }
    // A copy.
    static platform::Point fromPoint(const platform::Point& p) { return {p.x, p.y}; }

    static double get_x(const platform::Point& v) { return v.x; }
    static double get_y(const platform::Point& v) { return v.y; }
    static double set_x(platform::Point& v, double value) { return v.x = value; }
    static double set_y(platform::Point& v, double value) { return v.y = value; }

    static double dot(const platform::Point& a, const platform::Point& b) { return a.x * b.x + a.y * b.y; }
    // a.x * b.x - a.y * b.y: not the perpendicular product, kept as the masks define it.
    static double cross(const platform::Point& a, const platform::Point& b) { return a.x * b.x - a.y * b.y; }
    static void invert(platform::Point& v) {
        v.x = -v.x;
        v.y = -v.y;
    }
    // A new vector turned by angle radians; v is unchanged.
    static platform::Point rotate(const platform::Point& v, double angle);
    // In place to the length size; a zero vector stays zero.
    static void normalize(platform::Point& v, double size = 1);

    static double get_squareLength(const platform::Point& v) { return v.x * v.x + v.y * v.y; }
    static double get_length(const platform::Point& v);
    // atan2(y, x) in radians.
    static double get_angle(const platform::Point& v);
    // A new unit vector; a zero vector gives NaN components.
    static platform::Point get_unit(const platform::Point& v);

    static platform::Point add(const platform::Point& a, const platform::Point& b) {
        return {a.x + b.x, a.y + b.y};
    }
    static platform::Point sub(const platform::Point& a, const platform::Point& b) {
        return {a.x - b.x, a.y - b.y};
    }
    static platform::Point scalar_mult(const platform::Point& v, double s) { return {v.x * s, v.y * s}; }
    static platform::Point scalar_divide(const platform::Point& v, double s) { return {v.x / s, v.y / s}; }
};

}  // namespace kestrune::math
