/*
 * Holds ARGB pixels in one row-major vector and changes them by single pixels, fills, copies,
 * matrix draws and colour transforms. On a deferred bitmap, fills, copies and draws from another
 * bitmap go into queue_ and reach pixels_ later. Code that touches pixels_ must therefore keep an
 * order: settle() before reading, beforeWrite() before changing at once, beforeRecord() before
 * recording. readers_ counts recorded drawing elsewhere that still needs this bitmap's present
 * pixels, so changing or freeing them first has that drawing carried out.
 */
#include "kestrune/platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kestrune/platform/pixels/BlitQueue.h"
#include "kestrune/platform/pixels/BlitRows.h"
#include "kestrune/platform/pixels/ImageDraw.h"
#include "kestrune/platform/pixels/PixelRect.h"
#include "kestrune/platform/pixels/SoftwareRenderer.h"
#include "kestrune/platform/runtime/Float.h"

namespace platform {

namespace {
// Pixel counts above this are refused instead of exhausting memory.
constexpr int64_t kMaxPixels = int64_t(1) << 28;
}  // namespace

BitmapData::BitmapData(int32_t width, int32_t height, bool transparent, uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
    // The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits and pass.
    // 16384 x 16384 is exactly the limit and is accepted.
    if (width < 1 || height < 1 || int64_t(width) * height > kMaxPixels) {
        throw std::invalid_argument("Invalid BitmapData size");
    }
    if (!transparent_) fillColor |= 0xFF000000u;
    pixels_.assign(size_t(width) * size_t(height), fillColor);
}

// queue_ and readers_ keep their defaults, since recorded drawing refers to the original and not
// to the copy.
BitmapData::BitmapData(const BitmapData& other)
    : Object(other),
      width_(other.width_),
      height_(other.height_),
      transparent_(other.transparent_),
      disposed_(other.disposed_),
      version_(other.version_) {
    // Settling must come before the pixels are copied, which is why pixels_ is filled here and not
    // in the initializer list.
    other.settle();
    pixels_ = other.pixels_;
}

BitmapData& BitmapData::operator=(const BitmapData& other) {
    if (&other == this) return *this;
    other.settle();
    // Bitmaps with recorded drawing that reads this one need the old pixels, so they are drawn
    // before anything is replaced.
    beforeWrite();
    if (queue_) queue_->discard();
    Object::operator=(other);
    width_ = other.width_;
    height_ = other.height_;
    transparent_ = other.transparent_;
    disposed_ = other.disposed_;
    pixels_ = other.pixels_;
    // Counts on from this bitmap's own version instead of taking the other's, which could equal
    // the number a renderer last saw here and hide the change. The deferred state is also left as
    // it was.
    ++version_;
    return *this;
}

BitmapData::~BitmapData() {
    // Recorded drawing that reads these pixels has to run while they still exist.
    if (readers_ > 0) BlitQueue::runAll();
}

void BitmapData::set_deferred(bool on) {
    if (on == get_deferred()) return;
    if (on) {
        queue_ = std::make_unique<BlitQueue>(*this);
    } else {
        // Recorded drawing must reach pixels_ before the queue goes, or it would be lost.
        queue_->run();
        queue_.reset();
    }
}

// Reached through settle(), which has checked that queue_ is set; there is no null check here.
void BitmapData::settleRecorded() const { queue_->run(); }

void BitmapData::beforeWriteSlow() {
    if (queue_) queue_->run();
    if (readers_ > 0) BlitQueue::runAll();
}

// Unlike beforeWriteSlow, this leaves the bitmap's own queue waiting, as the new drawing simply
// joins it. Only drawing elsewhere that reads the present pixels has to be done first.
void BitmapData::beforeRecord() {
    if (readers_ > 0) BlitQueue::runAll();
}

uint32_t BitmapData::getPixel32(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || disposed_) return 0;
    settle();
    return pixels_[size_t(y) * width_ + x];
}

void BitmapData::setPixel(int32_t x, int32_t y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || disposed_) return;
    beforeWrite();
    uint32_t& p = pixels_[size_t(y) * width_ + x];
    // No opaque case is needed: an opaque bitmap's alpha is already 0xFF and is kept.
    p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
    ++version_;
}

void BitmapData::setPixel32(int32_t x, int32_t y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || disposed_) return;
    beforeWrite();
    if (!transparent_) argb |= 0xFF000000u;
    pixels_[size_t(y) * width_ + x] = argb;
    ++version_;
}

namespace {
// The whole-pixel span [lo, hi) of [start, start + size) inside [0, limit).
void span(double start, double size, int32_t limit, int32_t& lo, int32_t& hi) {
    lo = std::max(0, floorInt(start));
    hi = std::min(limit, floorInt(start + size));
}
}  // namespace

void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
    if (disposed_) return;
    if (!transparent_) argb |= 0xFF000000u;
    int32_t x0, x1, y0, y1;
    span(rect.x, rect.width, width_, x0, x1);
    span(rect.y, rect.height, height_, y0, y1);
    if (queue_) {
        beforeRecord();
        queue_->fill({x0, y0, x1, y1}, argb);
        ++version_;
        return;
    }
    beforeWrite();
    if (x1 <= x0) y1 = y0;  // wholly left or right of the bitmap
    for (int32_t y = y0; y < y1; ++y) {
        std::fill(pixels_.begin() + size_t(y) * width_ + x0, pixels_.begin() + size_t(y) * width_ + x1, argb);
    }
    ++version_;
}

// Works on straight alpha, so each channel is weighted by its alpha and divided by the resulting
// one. Half red 0x80FF0000 over opaque blue 0xFF0000FF: sa is 128, oa is 128 + 127 = 255, red
// becomes 128 and blue 127, giving 0xFF80007F. The largest sums stay well within 32 bits.
uint32_t BitmapData::blendOver(uint32_t dst, uint32_t src) {
    uint32_t sa = src >> 24;
    if (sa == 0xFF) return src;
    if (sa == 0) return dst;
    uint32_t da = dst >> 24;
    // out alpha = sa + da * (1 - sa), in 0..255 fixed point
    uint32_t oa = sa + (da * (255 - sa) + 127) / 255;
    if (oa == 0) return 0;
    auto ch = [&](int shift) {
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        uint32_t num = s * sa * 255 + d * da * (255 - sa);
        return (num / 255 + oa / 2) / oa;
    };
    return (oa << 24) | (std::min(ch(16), 255u) << 16) | (std::min(ch(8), 255u) << 8) | std::min(ch(0), 255u);
}

// One piece: the clip of both rectangles, then the row loops of each case (plain copy, merge,
// alpha bitmap), which are the software path's hot loop.
void BitmapData::copyPixels(const BitmapData& source, const Rectangle& srcRect, const Point& destPoint,
                            bool mergeAlpha) {
    if (disposed_ || source.disposed_) return;
    int32_t sx = floorInt(srcRect.x), sy = floorInt(srcRect.y);
    int32_t w = floorInt(srcRect.width), h = floorInt(srcRect.height);
    int32_t dx = floorInt(destPoint.x), dy = floorInt(destPoint.y);
    // Clip against the source.
    if (sx < 0) {
        // Cutting the left edge moves the destination by the same amount, so the remaining pixels
        // land where they would have: sx -3, w 10, dx 5 becomes sx 0, w 7, dx 8. The destination
        // clip below does the reverse.
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    w = std::min(w, source.width_ - sx);
    h = std::min(h, source.height_ - sy);
    // Clip against this bitmap.
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    w = std::min(w, width_ - dx);
    h = std::min(h, height_ - dy);
    if (w <= 0 || h <= 0) return;
    bool self = &source == this;
    source.settle();
    // A copy within one bitmap is never recorded, since it reads the pixels it changes; it is
    // settled and done at once.
    if (queue_ && !self) {
        beforeRecord();
        queue_->copy(source, sx, sy, {dx, dy, dx + w, dy + h}, mergeAlpha);
        ++version_;
        return;
    }
    beforeWrite();
    std::vector<uint32_t> tmp;
    const uint32_t* src = source.pixels_.data();
    int32_t srcStride = source.width_;
    if (self) {  // overlapping copy within one bitmap
        // Without this copy, moving a block down by one row would overwrite row 1 with row 0
        // before row 1 had been read.
        tmp.resize(size_t(w) * h);
        for (int32_t y = 0; y < h; ++y)
            std::copy_n(src + size_t(sy + y) * srcStride + sx, w, tmp.begin() + size_t(y) * w);
        src = tmp.data();
        srcStride = w;
        sx = sy = 0;
    }
    const uint32_t srcFill = source.transparent_ ? 0 : 0xFF000000u;
    const uint32_t dstFill = transparent_ ? 0 : 0xFF000000u;
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* s = src + size_t(sy + y) * srcStride + sx;
        uint32_t* d = pixels_.data() + size_t(dy + y) * width_ + dx;
        if (mergeAlpha) {
            overRow(d, s, w, srcFill, dstFill);
        } else {
            copyRow(d, s, w, srcFill, dstFill);
        }
    }
    ++version_;
}

// The clone is not deferred and starts with a fresh version. A disposed bitmap gives null.
std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (disposed_) return nullptr;
    settle();
    auto b = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    b->pixels_ = pixels_;
    return b;
}

void BitmapData::dispose() {
    // Others' recorded drawing still needs the pixels, so it runs first. This bitmap's own
    // recorded drawing is dropped, as nobody can see its result any more.
    if (readers_ > 0) BlitQueue::runAll();
    if (queue_) queue_->discard();
    disposed_ = true;
    pixels_.clear();
    pixels_.shrink_to_fit();
    // With a size of 0 x 0 the bounds checks reject each coordinate.
    width_ = height_ = 0;
    ++version_;
}

// Drawing through a matrix, and colour transforms.

namespace {
Compose composeOf(const ColorTransform* ct, BlendMode blend, const Rectangle* clip) {
    Compose c;
    // An identity transform is passed on as none, the same as a null ct.
    c.colorTransform = ct && !ct->isIdentity() ? ct : nullptr;
    c.blend = blend;
    if (clip) c.clip = PixelRect::fromRectangle(*clip);
    return c;
}
}  // namespace

void BitmapData::draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blendMode, const Rectangle* clipRect, bool smoothing) {
    const PixelRect all{0, 0, source.width_, source.height_};
    const Compose compose = composeOf(colorTransform, blendMode, clipRect);
    // Drawing a bitmap into itself takes the immediate path below even when deferred.
    if (queue_ && &source != this) {
        beforeRecord();
        DrawPlan plan;
        // When there is no plan, nothing is recorded and the version stays as it is.
        if (planDraw(*this, source, all, matrix ? *matrix : Matrix(), compose, smoothing, plan)) {
            queue_->draw(source, plan);
            ++version_;
        }
        return;
    }
    drawImage(*this, source, all, matrix ? *matrix : Matrix(), compose, smoothing);
}

void BitmapData::draw(DisplayObject& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blendMode, const Rectangle* clipRect, bool smoothing) {
    if (disposed_) return;
    // A display object is drawn at once even on a deferred bitmap, so earlier recorded drawing
    // must be in the pixels before the renderer draws on top of it.
    beforeWrite();
    SoftwareRenderer r(*this, composeOf(colorTransform, blendMode, clipRect), smoothing);
    r.drawRoot(source, matrix ? *matrix : Matrix());
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& transform) {
    if (disposed_) return;
    PixelRect area = PixelRect::fromRectangle(rect).intersect({0, 0, width_, height_});
    // Returning here, before beforeWrite(), keeps an area outside the bitmap from forcing recorded
    // drawing or a new version.
    if (area.empty()) return;
    beforeWrite();
    for (int32_t y = area.y0; y < area.y1; ++y) {
        uint32_t* row = pixels_.data() + size_t(y) * width_;
        for (int32_t x = area.x0; x < area.x1; ++x) {
            uint32_t p = transform.apply(row[x]);
            // The transform may lower alpha, which an opaque bitmap must not store.
            row[x] = transparent_ ? p : p | 0xFF000000u;
        }
    }
    ++version_;
}

}  // namespace platform
