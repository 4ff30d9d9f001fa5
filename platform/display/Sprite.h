#pragma once
// A container that can hold its own drawing content (vector shapes and tiles, added with the
// graphics layer) under its children.
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class Sprite : public DisplayObjectContainer {
public:
    bool buttonMode = false;
    bool mouseEnabled = true;

protected:
    void renderContent(Renderer& r, const RenderState& state) override { r.drawSprite(*this, state); }
};

}  // namespace platform
