#pragma once
// A half-open rectangle of whole pixels [x0, x1) x [y0, y1), used to clip CPU drawing.
#include <algorithm>
#include <cstdint>

#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Float.h"

namespace platform {

struct PixelRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    // The pixels whose left/top edge lies in [start, start + size): the same rule as fillRect.
    static PixelRect fromRectangle(const Rectangle& r) {
        return {floorInt(r.x), floorInt(r.y), floorInt(r.x + r.width), floorInt(r.y + r.height)};
    }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int32_t width() const { return x1 - x0; }
    int32_t height() const { return y1 - y0; }
    PixelRect intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace platform
