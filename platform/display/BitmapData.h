#pragma once
// A picture in CPU memory: straight (not premultiplied) 32-bit ARGB pixels, row by row.
// An opaque bitmap keeps every alpha at 0xFF. version() changes with every write, so the
// renderer knows when to upload the texture again.
#include <cstdint>
#include <memory>
#include <vector>

#include "kestrune/platform/display/DisplayObject.h"
#include "kestrune/platform/geom/ColorTransform.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Object.h"

namespace platform {

class BlitQueue;

class BitmapData : public Object {
public:
    // Sizes below 1 are rejected with "Invalid BitmapData size".
    BitmapData(int32_t width, int32_t height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData() override;
    // A copy has the pixels drawn so far and is not deferred.
    BitmapData(const BitmapData& other);
    BitmapData& operator=(const BitmapData& other);

    int32_t get_width() const { return width_; }
    int32_t get_height() const { return height_; }
    bool get_transparent() const { return transparent_; }
    Rectangle get_rect() const { return Rectangle(0, 0, width_, height_); }

    // Outside the bitmap: 0.
    uint32_t getPixel(int32_t x, int32_t y) const { return getPixel32(x, y) & 0xFFFFFF; }
    uint32_t getPixel32(int32_t x, int32_t y) const;
    // Outside the bitmap: ignored. setPixel keeps the alpha that is there.
    void setPixel(int32_t x, int32_t y, uint32_t rgb);
    void setPixel32(int32_t x, int32_t y, uint32_t argb);

    // Fills the part of rect that lies inside the bitmap.
    void fillRect(const Rectangle& rect, uint32_t argb);
    // Copies srcRect of source to destPoint, clipped to both bitmaps. With mergeAlpha the source
    // is blended over this bitmap's pixels; otherwise they are replaced.
    void copyPixels(const BitmapData& source, const Rectangle& srcRect, const Point& destPoint,
                    bool mergeAlpha = false);
    std::shared_ptr<BitmapData> clone() const;
    // Frees the pixels; the bitmap then reads as 0 x 0.
    void dispose();
    bool disposed() const { return disposed_; }

    // Drawing through a matrix (null: identity) with a colour transform (null: none), a blend
    // mode, a clip rectangle in this bitmap's pixels (null: none) and smoothing (bilinear; off
    // samples the nearest texel). A target pixel is drawn when its centre maps into the source.
    void draw(const BitmapData& source, const Matrix* matrix = nullptr,
              const ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
              const Rectangle* clipRect = nullptr, bool smoothing = false);
    // A display object with its children: its Graphics (vector shapes and tiles) for a sprite,
    // its bitmap for a Bitmap. The object's own transform, alpha and visibility are not used.
    void draw(DisplayObject& source, const Matrix* matrix = nullptr,
              const ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
              const Rectangle* clipRect = nullptr, bool smoothing = false);
    // channel' = clamp(channel * multiplier + offset) over the part of rect inside the bitmap.
    void colorTransform(const Rectangle& rect, const ColorTransform& transform);

    void lock() {}
    void unlock() {}

    // A deferred bitmap records fillRect, copyPixels and draw of a bitmap instead of drawing at
    // once, and draws what it recorded, split over the machine's cores, when its pixels are next
    // read or written any other way: the pixels are those that drawing at once gives. Meant for
    // a screen buffer that a frame draws thousands of pictures into. Bitmaps that recorded
    // drawing reads are drawn first whenever they are about to change.
    void set_deferred(bool on);
    bool get_deferred() const { return queue_ != nullptr; }

    const uint32_t* data() const {
        settle();
        return pixels_.data();
    }
    uint32_t* data() {
        beforeWrite();
        return pixels_.data();
    }
    // Marks the pixels changed after a write through data().
    void touch() { ++version_; }
    uint64_t version() const { return version_; }

    // Source-over blend of two straight ARGB pixels.
    static uint32_t blendOver(uint32_t dst, uint32_t src);

private:
    friend class BlitQueue;
    // Draws what this bitmap has recorded.
    void settle() const {
        if (queue_) settleRecorded();
    }
    void settleRecorded() const;
    // Before a change that is not recorded: this bitmap's recorded drawing, and the recorded
    // drawing of every bitmap that reads this one, are drawn.
    void beforeWrite() {
        if (queue_ || readers_ > 0) beforeWriteSlow();
    }
    void beforeWriteSlow();
    // Before recording drawing into this bitmap: the bitmaps whose recorded drawing reads it.
    void beforeRecord();

    int32_t width_;
    int32_t height_;
    bool transparent_;
    bool disposed_ = false;
    uint64_t version_ = 1;
    std::vector<uint32_t> pixels_;
    std::unique_ptr<BlitQueue> queue_;  // only while deferred
    mutable int32_t readers_ = 0;       // recorded drawing of deferred bitmaps that reads this one
};

}  // namespace platform
