/*
 * Answers a collision question by looking for one opaque pixel: each collide method describes the
 * other shape as a world-space region plus a yes/no test for a single pixel box, and hands both to
 * collidePixels. That routine clips the region to the bitmap, walks the remaining pixels row by
 * row and stops at the first hit. Both constructors go through init, which stores the bitmap and
 * its size and registers the checks; set_data swaps the bitmap later.
 */
#include "kestrune/engine/masks/Pixelmask.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/masks/Circle.h"
#include "kestrune/engine/masks/Polygon.h"
#include "kestrune/engine/masks/SlopedGrid.h"
#include "kestrune/engine/math/Projection.h"

namespace kestrune::masks {

namespace {

// Alpha is the top byte, so 0x01000000 counts and 0x00FFFFFF does not; threshold is not consulted.
bool opaque(uint32_t argb) { return (argb >> 24) > 0; }

// One pixel box (x, y, 1, 1) against a box, strictly, as boxes are tested.
bool pixelInBox(double x, double y, const detail::Box& b) {
    return b.left < x + 1 && b.top < y + 1 && x < b.left + b.width && y < b.top + b.height;
}

}  // namespace

Pixelmask::Pixelmask(std::shared_ptr<platform::BitmapData> source, int32_t x, int32_t y) {
    init(std::move(source), x, y);
}

Pixelmask::Pixelmask(const std::string& source, int32_t x, int32_t y) { init(Kes::getBitmap(source), x, y); }

void Pixelmask::init(std::shared_ptr<platform::BitmapData> source, int32_t x, int32_t y) {
    if (!source) throw std::runtime_error("Invalid Pixelmask source image.");
    _data = std::move(source);
    threshold = 1;
    _width = _data->get_width();
    _height = _data->get_height();
    _x = x;
    _y = y;
    addCheck<&Pixelmask::collideMask>();
    addCheck<&Pixelmask::collidePixelmask>();
    addCheck<&Pixelmask::collideHitbox>();
    // The shapes that hold no entry for pixel masks are tested from this side.
    addCheck<&Pixelmask::collideCircle>();
    addCheck<&Pixelmask::collidePolygon>();
    addCheck<&Pixelmask::collideSlopedGrid>();
}

const std::shared_ptr<platform::BitmapData>& Pixelmask::set_data(
    std::shared_ptr<platform::BitmapData> value) {
    // A refused null leaves the old bitmap in place. The new size must be stored before update()
    // runs.
    if (!value) throw std::invalid_argument("A pixel mask needs a bitmap.");
    _data = std::move(value);
    _width = _data->get_width();
    _height = _data->get_height();
    update();
    return _data;
}

bool Pixelmask::collidePixels(const std::function<bool(double, double)>& hits,
                              const detail::Box& region) const {
    const double l = left(), t = top();
    if (!std::isfinite(l) || !std::isfinite(t) || !detail::finite(region)) return false;
    // Pixel i's box [l + i, l + i + 1] meets [region.left, region.left + width].
    const int32_t i0 = std::max(platform::toInt(std::ceil(region.left - l - 1)), 0);
    // With l = 10 and a region from 12.5 to 14.5, i runs from ceil(1.5) = 2 to floor(4.5) = 4. The
    // clamps keep i within this bitmap and leave the loop empty when the region lies beside it.
    const int32_t i1 = std::min(platform::floorInt(region.left + region.width - l), _data->get_width() - 1);
    const int32_t j0 = std::max(platform::toInt(std::ceil(region.top - t - 1)), 0);
    const int32_t j1 = std::min(platform::floorInt(region.top + region.height - t), _data->get_height() - 1);
    for (int32_t j = j0; j <= j1; ++j) {
        for (int32_t i = i0; i <= i1; ++i) {
            // Alpha is tested first, so hits is called for opaque pixels only.
            if (opaque(_data->getPixel32(i, j)) && hits(l + i, t + j)) return true;
        }
    }
    return false;
}

// Each pixel is a one-pixel box. At whole-pixel offsets a pixel meets exactly one pixel of
// the other bitmap; at fractional offsets it meets up to two in each direction, all of which
// are read, so that the answer does not depend on which of the two masks asks.
bool Pixelmask::collidePixelmask(Pixelmask& other) {
    const double ol = other.left(), ot = other.top();
    if (!std::isfinite(ol) || !std::isfinite(ot)) return false;
    const auto& theirs = *other._data;
    const detail::Box region{ol, ot, static_cast<double>(theirs.get_width()),
                             static_cast<double>(theirs.get_height())};
    return collidePixels(
        [&](double x, double y) {
            const double u = x - ol, v = y - ot;
            const int32_t k0 = platform::floorInt(u), l0 = platform::floorInt(v);
            // A pixel at u = 2.5 covers parts of columns 2 and 3, while u = 2 covers column 2
            // alone. Because region includes its edges, k can also be -1 or the bitmap's width.
            const int32_t k1 = u == k0 ? k0 : k0 + 1, l1 = v == l0 ? l0 : l0 + 1;
            for (int32_t l = l0; l <= l1; ++l) {
                for (int32_t k = k0; k <= k1; ++k) {
                    if (opaque(theirs.getPixel32(k, l))) return true;
                }
            }
            return false;
        },
        region);
}

bool Pixelmask::collideHitbox(Hitbox& other) {
    const detail::Box b{detail::parentX(other) + other.get_x(), detail::parentY(other) + other.get_y(),
                        static_cast<double>(other.get_width()), static_cast<double>(other.get_height())};
    // The region lets edge-touching pixels through and pixelInBox then drops them: with b.left = 5
    // and a width of 3, the pixel at x = 8 is visited but does not count.
    return collidePixels([&](double x, double y) { return pixelInBox(x, y, b); }, b);
}

bool Pixelmask::collideMask(Mask& other) {
    const detail::Box b = detail::parentBox(other);
    return collidePixels([&](double x, double y) { return pixelInBox(x, y, b); }, b);
}

bool Pixelmask::collideCircle(Circle& other) {
    const double r = other.get_radius(), cx = other.centerX(), cy = other.centerY();
    return collidePixels(
        [&](double x, double y) { return other.collideGridTile(x + 0.5, y + 0.5, 0.5, 0.5, cx, cy); },
        {cx - r, cy - r, 2 * r, 2 * r});
}

bool Pixelmask::collidePolygon(Polygon& other) {
    math::Projection h, v;
    // Projecting on the unit axes gives the polygon's extent relative to its position, so the
    // region follows the current vertices and not the rounded bounds in minX .. maxY.
    other.project(platform::Point(1, 0), h);
    other.project(platform::Point(0, 1), v);
    const detail::Box region{other.positionX() + h.min, other.positionY() + v.min, h.max - h.min,
                             v.max - v.min};
    return collidePixels([&](double x, double y) { return other.collideBoxAt(x, y, 1, 1); }, region);
}

bool Pixelmask::collideSlopedGrid(SlopedGrid& other) {
    const double gl = other.gridLeft(), gt = other.gridTop();
    return collidePixels(
        [&](double x, double y) { return other.collideBox(x, y, 1, 1); },
        {gl, gt, static_cast<double>(other.get_width()), static_cast<double>(other.get_height())});
}

}  // namespace kestrune::masks
