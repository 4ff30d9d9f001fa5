#pragma once
// Shows a BitmapData on the display list. The bitmap is shared, not owned exclusively.
#include <memory>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/DisplayObject.h"

namespace platform {

enum class PixelSnapping { NEVER, AUTO, ALWAYS };

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, PixelSnapping snapping = PixelSnapping::AUTO,
                    bool smoothing_ = false)
        : bitmapData(std::move(data)), pixelSnapping(snapping), smoothing(smoothing_) {}

    std::shared_ptr<BitmapData> bitmapData;
    PixelSnapping pixelSnapping;
    bool smoothing;

protected:
    void renderContent(Renderer& r, const RenderState& state) override { r.drawBitmap(*this, state); }
    // The bitmap's whole rectangle, transparent pixels included.
    bool hitsOwnContent(double localX, double localY) const override {
        return bitmapData && bitmapData->get_rect().contains(localX, localY);
    }
    std::optional<Rectangle> ownBounds() const override {
        if (!bitmapData) return std::nullopt;
        return bitmapData->get_rect();
    }
};

}  // namespace platform
