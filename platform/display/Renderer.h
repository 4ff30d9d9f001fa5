#pragma once
// What draws the display list: the GLES2 renderer in the application, a recording one in tests.
// The display list walks itself (DisplayObject::renderTree) and hands each object's content here
// with its world transform and alpha.
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/geom/Rectangle.h"

namespace platform {

class Bitmap;
class OpenGLView;
class Sprite;
class DisplayObject;
class TextField;

struct RenderState {
    Matrix world;      // object space to stage pixels
    double alpha = 1;  // product of the alphas down the list
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void drawBitmap(Bitmap&, const RenderState&) {}
    virtual void drawSprite(Sprite&, const RenderState&) {}  // a sprite's own vector and tile content
    virtual void drawView(OpenGLView&, const RenderState&) {}
    virtual void drawOther(DisplayObject&, const RenderState&) {}
    // A text field's glyphs (TextField::picture gives them as a bitmap).
    virtual void drawText(TextField&, const RenderState&) {}
    // What is drawn until the matching popClip stays inside rect (in the space of the world
    // matrices) and inside every clip pushed before it.
    virtual void pushClip(const Rectangle& rect) { (void)rect; }
    virtual void popClip() {}
};

}  // namespace platform
