#pragma once
// Small geometry shared by the mask shapes: where a mask's parent stands, the plain box of a
// parent, and the cells of tile maps that a span of pixels meets.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Mask.h"
#include "kestrune/platform/runtime/Float.h"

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

// One axis of a tile map's cells, placed as hitboxes over them would be: cell i spans from
// parent + (offset + i * size) to that plus size, in the same double arithmetic a Hitbox of
// that offset and size uses, so that a cell answers every test exactly as such a box would.
struct CellAxis {
    double parent;
    int32_t offset;
    int32_t size;
    int32_t count;

    double lo(int32_t i) const {
        return parent + static_cast<double>(offset + static_cast<int64_t>(i) * size);
    }
    double hi(int32_t i) const { return lo(i) + size; }
};

// The columns and rows of a tile map (Grid or SlopedGrid) where it stands.
template <class Map>
CellAxis columnsOf(const Map& map) {
    return {parentX(map), map.get_x(), map.get_tileWidth(), map.columns};
}
template <class Map>
CellAxis rowsOf(const Map& map) {
    return {parentY(map), map.get_y(), map.get_tileHeight(), map.rows};
}

// The smallest i in [0, count) for which pred holds, or count; pred must be false and then true.
template <class Pred>
int32_t firstWhere(int32_t count, Pred pred) {
    int32_t lo = 0, hi = count;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (pred(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// The cells whose span overlaps the span a .. b strictly, as boxes overlap (a < hi and lo < b):
// first .. last, inclusive, empty when first > last. Cell edges only grow with the index, so a
// search finds both ends in a few steps at any position; NaN meets no cell.
inline void overlapping(const CellAxis& axis, double a, double b, int32_t& first, int32_t& last) {
    first = firstWhere(axis.count, [&](int32_t i) { return a < axis.hi(i); });
    last = firstWhere(axis.count, [&](int32_t i) { return !(axis.lo(i) < b); }) - 1;
}

// The cells that the span a .. b meets or touches (lo <= b and a <= hi), widened by one cell on
// either side and clipped to the map: the candidates of a test that then decides cell by cell.
inline void nearby(const CellAxis& axis, double a, double b, int32_t& first, int32_t& last) {
    first = std::max(firstWhere(axis.count, [&](int32_t i) { return a <= axis.hi(i); }) - 1, 0);
    last = std::min(firstWhere(axis.count, [&](int32_t i) { return !(axis.lo(i) <= b); }), axis.count - 1);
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
