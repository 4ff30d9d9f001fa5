/*
 * Draws a source bitmap through an affine matrix in two stages: the plan is checked and worked out
 * first, then its rows are drawn from the plan alone. planDraw clips the source rectangle and
 * bounds the target pixels with coveredPixels; drawPlanRows then blends shifted row spans for an
 * integer translation, or maps each target pixel centre back through the inverse matrix. Both ways
 * end in composeRun, which blends a run of straight source pixels onto the target row. drawImage
 * joins the stages and, when source and target are one object, first points the plan at a copy of
 * the source pixels.
 */
#include "kestrune/platform/pixels/ImageDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kestrune/platform/pixels/Argb.h"
#include "kestrune/platform/pixels/BlitRows.h"

namespace platform {

PixelRect coveredPixels(const Rectangle& r, const Matrix& m, const PixelRect& limit) {
    double xs[4] = {r.x, r.x + r.width, r.x, r.x + r.width};
    double ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        Point p = m.transformPoint(Point(xs[i], ys[i]));
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // A pixel is covered only when its centre lies inside [min, max); one pixel of margin each
    // side keeps this bound safe, and the per-pixel test decides.
    auto edge = [](double v, double extra) {
        // Corners spanning 10.2 to 12.7 give the range [9, 14). The clamp comes before the cast
        // because converting a double outside the range of int32_t is undefined.
        return static_cast<int32_t>(std::clamp(std::floor(v) + extra, -2.0e9, 2.0e9));
    };
    PixelRect box{edge(minX, -1), edge(minY, -1), edge(maxX, 2), edge(maxY, 2)};
    return box.intersect(limit);
}

namespace {

// The mix is made on premultiplied colours so that a texel counts in proportion to its alpha.
// Halfway between opaque red 0xFFFF0000 and clear green 0x0000FF00 the sum is 0x80800000, red at
// half alpha; mixing the straight values would let the invisible green leak in.
uint32_t lerpPremultiplied(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, double tx, double ty) {
    p00 = argb::premultiply(p00);
    p10 = argb::premultiply(p10);
    p01 = argb::premultiply(p01);
    p11 = argb::premultiply(p11);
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
    // A NaN offset fails the floor comparison, and the 1e9 bound rejects infinities and keeps
    // planDraw's casts to int32_t in range.
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && std::floor(m.tx) == m.tx &&
           std::floor(m.ty) == m.ty && std::abs(m.tx) < 1e9 && std::abs(m.ty) < 1e9;
}

// Blends n straight source pixels onto a target row; the common source-over without a colour
// transform goes through the vectorised row kernel.
void composeRun(uint32_t* d, const uint32_t* s, int32_t n, uint32_t srcFill, uint32_t dstFill,
                const Compose& c) {
    if (!c.colorTransform && (c.blend == BlendMode::NORMAL || c.blend == BlendMode::LAYER)) {
        overRow(d, s, n, srcFill, dstFill);
        return;
    }
    // srcFill goes in before the colour transform, so the transform can still lower an opaque
    // source's alpha; dstFill goes in last, so an opaque target stays opaque whatever the blend
    // returns.
    for (int32_t i = 0; i < n; ++i) d[i] = composePixel(d[i], s[i] | srcFill, c) | dstFill;
}

}  // namespace

bool planDraw(const BitmapData& target, const BitmapData& source, const PixelRect& srcRectIn, const Matrix& m,
              const Compose& compose, bool smooth, DrawPlan& plan) {
    if (target.disposed() || source.disposed()) return false;
    PixelRect src = srcRectIn.intersect({0, 0, source.get_width(), source.get_height()});
    if (src.empty()) return false;
    // The inverse map needs a finite, non-zero determinant. tx and ty play no part in it, so they
    // are tested on their own.
    double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return false;
    PixelRect limit = compose.clip.intersect({0, 0, target.get_width(), target.get_height()});
    PixelRect box = coveredPixels(Rectangle(src.x0, src.y0, src.width(), src.height()), m, limit);
    if (box.empty()) return false;
    plan.pixels = source.data();
    plan.stride = source.get_width();
    plan.ox = plan.oy = 0;
    plan.srcFill = source.get_transparent() ? 0 : 0xFF000000u;
    plan.src = src;
    plan.box = box;
    plan.inv = m;
    plan.inv.invert();
    plan.integer = isIntegerTranslation(m) && !smooth;
    plan.dx = plan.integer ? static_cast<int32_t>(m.tx) : 0;
    plan.dy = plan.integer ? static_cast<int32_t>(m.ty) : 0;
    plan.smooth = smooth;
    plan.hasColorTransform = compose.colorTransform != nullptr;
    // Copied by value, so the plan does not depend on compose staying alive; the pixels, in
    // contrast, are only borrowed.
    if (compose.colorTransform) plan.colorTransform = *compose.colorTransform;
    plan.blend = compose.blend;
    return true;
}

// One piece: the per-row loop of every matrix draw, kept together so the compiler sees it whole.
void drawPlanRows(const DrawPlan& p, uint32_t* out, int32_t outStride, uint32_t dstFill, int32_t y0,
                  int32_t y1) {
    // The clip keeps its default and is not read here: planDraw has already cut box to the clip
    // and the target.
    Compose compose;
    compose.colorTransform = p.hasColorTransform ? &p.colorTransform : nullptr;
    compose.blend = p.blend;
    const PixelRect& src = p.src;
    auto texel = [&](int32_t x, int32_t y) {
        return p.pixels[size_t(y - p.oy) * p.stride + (x - p.ox)] | p.srcFill;
    };
    y0 = std::max(y0, p.box.y0);
    y1 = std::min(y1, p.box.y1);

    if (p.integer) {
        // Whole rows of the source, clipped to the box.
        const int32_t x0 = std::max(p.box.x0, src.x0 + p.dx), x1 = std::min(p.box.x1, src.x1 + p.dx);
        // The box carries a margin, so the span is also cut to the shifted source. Source columns
        // [0, 10) with dx = -3 on a target starting at 0 give the span [0, 7), whose first texel
        // is column x0 - dx = 3.
        if (x1 <= x0) return;
        for (int32_t y = y0; y < y1; ++y) {
            const int32_t sy = y - p.dy;
            if (sy < src.y0 || sy >= src.y1) continue;
            const uint32_t* s = p.pixels + size_t(sy - p.oy) * p.stride + (x0 - p.dx - p.ox);
            composeRun(out + size_t(y) * outStride + x0, s, x1 - x0, p.srcFill, dstFill, compose);
        }
        return;
    }

    // Covered pixels of a row are gathered in runs and blended a run at a time.
    constexpr int32_t kRun = 256;
    uint32_t run[kRun];
    const Matrix& inv = p.inv;
    for (int32_t y = y0; y < y1; ++y) {
        uint32_t* row = out + size_t(y) * outStride;
        double py = y + 0.5;
        int32_t runStart = 0, runLen = 0;
        auto flush = [&] {
            // The source fill is 0 here because texel() has already applied it.
            if (runLen > 0) composeRun(row + runStart, run, runLen, 0, dstFill, compose);
            runLen = 0;
        };
        for (int32_t x = p.box.x0; x < p.box.x1; ++x) {
            double px = x + 0.5;
            double u = inv.a * px + inv.c * py + inv.tx;
            double v = inv.b * px + inv.d * py + inv.ty;
            // The negated test also rejects NaN coordinates. A miss ends the run, since composeRun
            // writes adjacent pixels.
            if (!(u >= src.x0 && u < src.x1 && v >= src.y0 && v < src.y1)) {
                flush();
                continue;
            }
            uint32_t s;
            if (p.smooth) {
                // Texel centres lie at half coordinates: u = 3.75 gives fx = 3.25, so columns 3
                // and 4 mix with weights 0.75 and 0.25.
                double fx = u - 0.5, fy = v - 0.5;
                int32_t x0 = floorInt(fx), y0 = floorInt(fy);
                double tx = fx - x0, ty = fy - y0;
                // Neighbours are clamped to the source rectangle, not the bitmap, so pixels next
                // to it on a shared sheet do not bleed in.
                int32_t xa = std::clamp(x0, src.x0, src.x1 - 1), xb = std::clamp(x0 + 1, src.x0, src.x1 - 1);
                int32_t ya = std::clamp(y0, src.y0, src.y1 - 1), yb = std::clamp(y0 + 1, src.y0, src.y1 - 1);
                s = lerpPremultiplied(texel(xa, ya), texel(xb, ya), texel(xa, yb), texel(xb, yb), tx, ty);
            } else {
                s = texel(std::min(floorInt(u), src.x1 - 1), std::min(floorInt(v), src.y1 - 1));
            }
            // Flushing before the store keeps the index below kRun and lets the next run start at
            // this x.
            if (runLen == kRun) flush();
            if (runLen == 0) runStart = x;
            run[runLen++] = s;
        }
        flush();
    }
}

void drawImage(BitmapData& target, const BitmapData& source, const PixelRect& srcRect, const Matrix& m,
               const Compose& compose, bool smooth) {
    DrawPlan plan;
    if (!planDraw(target, source, srcRect, m, compose, smooth, plan)) return;
    // Drawing a bitmap into itself reads from a copy of the source rectangle.
    std::vector<uint32_t> copy;
    // Without the copy, later rows could read pixels that this same draw has already changed. The
    // vector must live until drawPlanRows returns.
    if (&source == &target) {
        const PixelRect& src = plan.src;
        copy.resize(size_t(src.width()) * src.height());
        for (int32_t y = 0; y < src.height(); ++y)
            std::copy_n(plan.pixels + size_t(src.y0 + y) * plan.stride + src.x0, src.width(),
                        copy.begin() + size_t(y) * src.width());
        plan.pixels = copy.data();
        plan.stride = src.width();
        // plan.src keeps its original coordinates; ox and oy make source pixel (src.x0, src.y0)
        // the first element of the copy.
        plan.ox = src.x0;
        plan.oy = src.y0;
    }
    drawPlanRows(plan, target.data(), target.get_width(), target.get_transparent() ? 0 : 0xFF000000u,
                 plan.box.y0, plan.box.y1);
    target.touch();
}

}  // namespace platform
