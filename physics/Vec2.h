#pragma once
// A 2-D vector of doubles in pixels (y down), passed by value. The in-place operations only take
// an lvalue, so writing to a copy (a body's position read out of it) does not compile.
#include <string>

namespace physics {

class Vec2 {
public:
    double x = 0;
    double y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    static Vec2 get(double x = 0, double y = 0) { return {x, y}; }
    static Vec2 fromPolar(double length, double angle);  // (length cos angle, length sin angle)

    Vec2& setxy(double x_, double y_) & {
        x = x_;
        y = y_;
        return *this;
    }
    Vec2& addeq(const Vec2& v) & {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vec2& subeq(const Vec2& v) & {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vec2& muleq(double s) & {
        x *= s;
        y *= s;
        return *this;
    }
    // Length 1 in the same direction; a zero vector stays zero.
    Vec2& normalise() &;

    Vec2 add(const Vec2& v) const { return {x + v.x, y + v.y}; }
    Vec2 sub(const Vec2& v) const { return {x - v.x, y - v.y}; }
    Vec2 mul(double s) const { return {x * s, y * s}; }
    Vec2 perp() const { return {-y, x}; }
    Vec2 unit() const;  // a zero vector gives a zero vector
    Vec2 copy() const { return *this; }
    double dot(const Vec2& v) const { return x * v.x + y * v.y; }

    double get_length() const;
    // Scales to the given length; a zero vector has no direction and stays zero.
    double set_length(double length) &;
    double get_angle() const;  // atan2(y, x), 0 for a zero vector (either sign of zero)

    // Vectors are values here; kept so that code written against a pooling kit reads the same.
    void dispose() {}

    std::string toString() const;  // "{ x: 1.5 y: -2 }"

    friend bool operator==(const Vec2&, const Vec2&) = default;
};

}  // namespace physics
