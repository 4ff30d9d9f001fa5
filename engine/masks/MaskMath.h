#pragma once
// Small geometry shared by the mask shapes: where a mask's parent stands, the plain box of a
// parent, and cell ranges of tile maps. Cell indices are taken with floor, so positions left of
// or above a map never fold into its first column or row.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Entity.h"
#include "engine/Kes.h"
#include "engine/Mask.h"
#include "platform/runtime/Float.h"

namespace kestrune::masks::detail {

struct Box {
    double left, top, width, height;
};

// The entity a mask is placed by: its parent, or the shared placeholder.
inline const Entity* placeOf(const Mask& m) {
    const Entity* p = m.get_parent();
    return p ? p : Entity::_EMPTY.get();
}
inline double parentX(const Mask& m) {
    const Entity* p = placeOf(m);
    return p ? p->get_x() : 0;
}
inline double parentY(const Mask& m) {
    const Entity* p = placeOf(m);
    return p ? p->get_y() : 0;
}

// The plain hitbox of a mask's parent (what a plain Mask stands for).
inline Box parentBox(const Mask& m) {
    const Entity* p = placeOf(m);
    if (!p) return {0, 0, 0, 0};
    return {p->get_x() - p->originX, p->get_y() - p->originY, static_cast<double>(p->width),
            static_cast<double>(p->height)};
}

inline bool finite(const Box& b) {
    return std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.width) && std::isfinite(b.height);
}

// The inclusive range of cells of size `size` (count of them) that the pixels lo .. hi fall in,
// clipped to the map; false when the range misses the map.
inline bool cellRange(double lo, double hi, int32_t size, int32_t count, int32_t& first, int32_t& last) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || size <= 0) return false;
    first = platform::floorInt(lo / size);
    last = platform::floorInt(hi / size);
    if (last < first || last < 0 || first >= count) return false;
    if (first < 0) first = 0;
    if (last > count - 1) last = count - 1;
    return true;
}

// The cells of a tile map that can show in the logical view: columns c0 .. c1 - 1 and rows
// r0 .. r1 - 1, and the map's corner (gx, gy) relative to the camera. False when none show.
struct VisibleCells {
    int32_t c0, r0, c1, r1;
    double gx, gy;
};
inline bool visibleCells(double left, double top, double tw, double th, int32_t columns, int32_t rows,
                         VisibleCells& out) {
    const double camX = Kes::camera ? Kes::camera->x : 0, camY = Kes::camera ? Kes::camera->y : 0;
    out.gx = left - camX;
    out.gy = top - camY;
    if (!std::isfinite(out.gx) || !std::isfinite(out.gy)) return false;
    int32_t c0 = platform::floorInt(-out.gx / tw), r0 = platform::floorInt(-out.gy / th);
    int64_t c1 = static_cast<int64_t>(c0) + platform::toInt(std::ceil(Kes::width / tw)) + 1;
    int64_t r1 = static_cast<int64_t>(r0) + 1 + platform::toInt(std::ceil(Kes::height / th));
    if (c0 > columns || r0 > rows || c1 < 0 || r1 < 0) return false;
    out.c0 = std::max(c0, 0);
    out.r0 = std::max(r0, 0);
    out.c1 = static_cast<int32_t>(std::min<int64_t>(c1, columns));
    out.r1 = static_cast<int32_t>(std::min<int64_t>(r1, rows));
    return true;
}

}  // namespace kestrune::masks::detail
