/*
 * Stores a corner and a size and derives the right and bottom edges on demand, so changing x or y
 * moves the whole rectangle and keeps its size. A width or height of 0 or less makes it empty, a
 * test that the methods combining rectangles depend on.
 */
#pragma once
// An axis-aligned rectangle in pixels: left/top corner and size.
#include <memory>

#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/runtime/Object.h"

namespace platform {

class Rectangle : public Object {
public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    double get_left() const { return x; }
    double get_top() const { return y; }
    double get_right() const { return x + width; }
    double get_bottom() const { return y + height; }

    std::shared_ptr<Rectangle> clone() const { return std::make_shared<Rectangle>(x, y, width, height); }
    void copyFrom(const Rectangle& r) {
        x = r.x;
        y = r.y;
        width = r.width;
        height = r.height;
    }
    void setTo(double x_, double y_, double w, double h) {
        x = x_;
        y = y_;
        width = w;
        height = h;
    }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    void setEmpty() { x = y = width = height = 0; }
    // The left and top edges are inside, the right and bottom ones outside, so a point on the
    // border between two adjoining rectangles is in only one of them. With x 0 and width 10, px 0
    // is inside and px 10 is not.
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    bool intersects(const Rectangle& r) const;
    Rectangle intersection(const Rectangle& r) const;  // empty (all zero) when they do not meet
    Rectangle unionWith(const Rectangle& r) const;
    // Moves each side outwards, keeping the centre: x 10 and width 20 with dx 5 become x 5 and
    // width 30. Negative amounts shrink it and can take the size below 0, which isEmpty also
    // reports as empty.
    void inflate(double dx, double dy) {
        x -= dx;
        width += dx * 2;
        y -= dy;
        height += dy * 2;
    }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    bool equals(const Rectangle& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }

    const FieldTable* fieldTable() const override;
};

}  // namespace platform
