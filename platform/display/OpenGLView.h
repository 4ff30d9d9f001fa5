#pragma once
// A display object whose drawing is raw GL: the renderer calls its render hook in display order,
// with the stage rectangle, between the objects below and above it.
#include <functional>

#include "kestrune/platform/display/DisplayObject.h"
#include "kestrune/platform/geom/Rectangle.h"

namespace platform {

class OpenGLView : public DisplayObject {
public:
    std::function<void(const Rectangle&)> render;

    // True once the application has a GL context.
    static bool get_isSupported();
    static void setSupported(bool supported);

protected:
    void renderContent(Renderer& r, const RenderState& state) override { r.drawView(*this, state); }
};

}  // namespace platform
