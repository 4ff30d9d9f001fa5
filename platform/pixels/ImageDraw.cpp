#include "platform/pixels/ImageDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/pixels/Argb.h"

namespace platform {

PixelRect coveredPixels(const Rectangle& r, const Matrix& m, const PixelRect& limit) {
    double xs[4] = {r.x, r.x + r.width, r.x, r.x + r.width};
    double ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        Point p = m.transformPoint(Point(xs[i], ys[i]));
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
    }
    // A pixel is covered only when its centre lies inside [min, max); one pixel of margin each
    // side keeps this bound safe, and the per-pixel test decides.
    auto edge = [](double v, double extra) {
        return static_cast<int32_t>(std::clamp(std::floor(v) + extra, -2.0e9, 2.0e9));
    };
    PixelRect box{edge(minX, -1), edge(minY, -1), edge(maxX, 2), edge(maxY, 2)};
    return box.intersect(limit);
}

namespace {

uint32_t lerpPremultiplied(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, double tx, double ty) {
    p00 = argb::premultiply(p00); p10 = argb::premultiply(p10);
    p01 = argb::premultiply(p01); p11 = argb::premultiply(p11);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double c00 = (p00 >> shift) & 0xFF, c10 = (p10 >> shift) & 0xFF;
        double c01 = (p01 >> shift) & 0xFF, c11 = (p11 >> shift) & 0xFF;
        double top = c00 + (c10 - c00) * tx, bottom = c01 + (c11 - c01) * tx;
        double v = top + (bottom - top) * ty;
        out |= std::min<uint32_t>(255, static_cast<uint32_t>(v + 0.5)) << shift;
    }
    return argb::unpremultiply(out);
}

bool isIntegerTranslation(const Matrix& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && std::floor(m.tx) == m.tx &&
           std::floor(m.ty) == m.ty && std::abs(m.tx) < 1e9 && std::abs(m.ty) < 1e9;
}

}  // namespace

void drawImage(BitmapData& target, const BitmapData& source, const PixelRect& srcRectIn, const Matrix& m,
               const Compose& compose, bool smooth) {
    if (target.disposed() || source.disposed()) return;
    PixelRect src = srcRectIn.intersect({0, 0, source.get_width(), source.get_height()});
    if (src.empty()) return;
    double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return;
    PixelRect limit = compose.clip.intersect({0, 0, target.get_width(), target.get_height()});
    PixelRect box = coveredPixels(Rectangle(src.x0, src.y0, src.width(), src.height()), m, limit);
    if (box.empty()) return;

    // Drawing a bitmap into itself reads from a copy of the source rectangle.
    const uint32_t* pixels = source.data();
    int32_t stride = source.get_width();
    int32_t ox = 0, oy = 0;
    std::vector<uint32_t> copy;
    if (&source == &target) {
        copy.resize(size_t(src.width()) * src.height());
        for (int32_t y = 0; y < src.height(); ++y)
            std::copy_n(pixels + size_t(src.y0 + y) * stride + src.x0, src.width(), copy.begin() + size_t(y) * src.width());
        pixels = copy.data();
        stride = src.width();
        ox = src.x0;
        oy = src.y0;
    }
    auto texel = [&](int32_t x, int32_t y) {
        uint32_t p = pixels[size_t(y - oy) * stride + (x - ox)];
        return source.get_transparent() ? p : p | 0xFF000000u;
    };

    Matrix inv = m;
    inv.invert();
    uint32_t* out = target.data();
    int32_t outStride = target.get_width();
    bool opaqueTarget = !target.get_transparent();

    if (isIntegerTranslation(m) && !smooth) {
        int32_t dx = static_cast<int32_t>(m.tx), dy = static_cast<int32_t>(m.ty);
        for (int32_t y = box.y0; y < box.y1; ++y) {
            int32_t sy = y - dy;
            if (sy < src.y0 || sy >= src.y1) continue;
            for (int32_t x = box.x0; x < box.x1; ++x) {
                int32_t sx = x - dx;
                if (sx < src.x0 || sx >= src.x1) continue;
                uint32_t& d = out[size_t(y) * outStride + x];
                d = composePixel(d, texel(sx, sy), compose);
                if (opaqueTarget) d |= 0xFF000000u;
            }
        }
        target.touch();
        return;
    }

    for (int32_t y = box.y0; y < box.y1; ++y) {
        double py = y + 0.5;
        for (int32_t x = box.x0; x < box.x1; ++x) {
            double px = x + 0.5;
            double u = inv.a * px + inv.c * py + inv.tx;
            double v = inv.b * px + inv.d * py + inv.ty;
            if (!(u >= src.x0 && u < src.x1 && v >= src.y0 && v < src.y1)) continue;
            uint32_t s;
            if (smooth) {
                double fx = u - 0.5, fy = v - 0.5;
                int32_t x0 = floorInt(fx), y0 = floorInt(fy);
                double tx = fx - x0, ty = fy - y0;
                int32_t xa = std::clamp(x0, src.x0, src.x1 - 1), xb = std::clamp(x0 + 1, src.x0, src.x1 - 1);
                int32_t ya = std::clamp(y0, src.y0, src.y1 - 1), yb = std::clamp(y0 + 1, src.y0, src.y1 - 1);
                s = lerpPremultiplied(texel(xa, ya), texel(xb, ya), texel(xa, yb), texel(xb, yb), tx, ty);
            } else {
                s = texel(std::min(floorInt(u), src.x1 - 1), std::min(floorInt(v), src.y1 - 1));
            }
            uint32_t& d = out[size_t(y) * outStride + x];
            d = composePixel(d, s, compose);
            if (opaqueTarget) d |= 0xFF000000u;
        }
    }
    target.touch();
}

}  // namespace platform
