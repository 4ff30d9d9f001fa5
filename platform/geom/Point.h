#pragma once
// A 2-D point or vector in pixels, shared by reference like the display kit's points.
#include <memory>

#include "kestrune/platform/runtime/Object.h"

namespace platform {

class Point : public Object {
public:
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double x_, double y_) : x(x_), y(y_) {}

    double get_length() const;
    Point add(const Point& v) const { return {x + v.x, y + v.y}; }
    Point subtract(const Point& v) const { return {x - v.x, y - v.y}; }
    std::shared_ptr<Point> clone() const { return std::make_shared<Point>(x, y); }
    void copyFrom(const Point& p) {
        x = p.x;
        y = p.y;
    }
    bool equals(const Point& p) const { return x == p.x && y == p.y; }
    // Scales the vector to the given length; a zero vector stays zero.
    void normalize(double thickness);
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    void setTo(double x_, double y_) {
        x = x_;
        y = y_;
    }

    static double distance(const Point& a, const Point& b);
    static Point interpolate(const Point& a, const Point& b, double f);  // f = 1 gives a
    static Point polar(double len, double angle);

    const FieldTable* fieldTable() const override;
};

}  // namespace platform
