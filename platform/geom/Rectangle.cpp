/*
 * Compares and combines rectangles by working on their edges and converting the result back to a
 * corner and a size.
 */
#include "kestrune/platform/geom/Rectangle.h"

#include <algorithm>

namespace platform {

// Shared edges count as inside, so a non-empty rectangle contains itself.
bool Rectangle::containsRect(const Rectangle& r) const {
    if (r.isEmpty()) return false;
    return r.x >= x && r.y >= y && r.get_right() <= get_right() && r.get_bottom() <= get_bottom();
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& r) const {
    double l = std::max(x, r.x), t = std::max(y, r.y);
    double rr = std::min(get_right(), r.get_right()), b = std::min(get_bottom(), r.get_bottom());
    // Rectangles that only touch share no area: spans 0..10 and 10..20 give l = rr = 10, so the
    // result is empty and intersects returns false.
    if (rr <= l || b <= t) return {};
    return {l, t, rr - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
    // An empty operand is left out, or its corner would stretch the result towards it.
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    double l = std::min(x, r.x), t = std::min(y, r.y);
    double rr = std::max(get_right(), r.get_right()), b = std::max(get_bottom(), r.get_bottom());
    return {l, t, rr - l, b - t};
}

const FieldTable* Rectangle::fieldTable() const {
    static const FieldTable table = FieldTable()
                                        .member("x", &Rectangle::x)
                                        .member("y", &Rectangle::y)
                                        .member("width", &Rectangle::width)
                                        .member("height", &Rectangle::height);
    return &table;
}

}  // namespace platform
