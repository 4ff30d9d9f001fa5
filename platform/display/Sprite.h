#pragma once
// A container that can hold its own drawing content (vector shapes and tiles, in its Graphics)
// under its children. The Graphics is shared so that a renderer can cache what it rasterised.
#include <memory>

#include "kestrune/platform/display/DisplayObjectContainer.h"
#include "kestrune/platform/display/Graphics.h"

namespace platform {

class Sprite : public DisplayObjectContainer {
public:
    bool buttonMode = false;
    bool mouseEnabled = true;
    std::shared_ptr<Graphics> graphics = std::make_shared<Graphics>();

    const std::shared_ptr<Graphics>& get_graphics() const { return graphics; }

protected:
    void renderContent(Renderer& r, const RenderState& state) override { r.drawSprite(*this, state); }
    // The filled shapes of the graphics (lines and tiles do not count).
    bool hitsOwnContent(double localX, double localY) const override;
    std::optional<Rectangle> ownBounds() const override;
};

}  // namespace platform
