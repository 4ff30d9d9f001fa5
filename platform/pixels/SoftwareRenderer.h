#pragma once
// Draws a display subtree into a BitmapData on the CPU (BitmapData::draw of a display object):
// bitmaps through their world matrix, a sprite's vector shapes through Cairo and its tiles
// through the tile path, a text field's glyph picture, children after their parent. Borrows the target for
// one draw.
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/DisplayObject.h"
#include "kestrune/platform/display/Renderer.h"
#include "kestrune/platform/geom/ColorTransform.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/pixels/ImageDraw.h"

namespace platform {

class SoftwareRenderer : public Renderer {
public:
    // compose: the colour transform, blend and clip of the whole draw; smoothing applies to bitmaps.
    SoftwareRenderer(BitmapData& target, const Compose& compose, bool smoothing);

    // Draws root's content and its children through m; root's own position, scale, rotation,
    // alpha and visibility play no part (m stands for them).
    void drawRoot(DisplayObject& root, const Matrix& m);

    void drawBitmap(Bitmap& bitmap, const RenderState& state) override;
    void drawSprite(Sprite& sprite, const RenderState& state) override;
    void drawText(TextField& field, const RenderState& state) override;
    // Clips are rounded to whole target pixels as fillRect rounds a rectangle.
    void pushClip(const Rectangle& rect) override;
    void popClip() override;

private:
    // The compose of one object: its alpha and, below the root, its own blend mode.
    Compose composeFor(const DisplayObject& o, const RenderState& state, ColorTransform& store) const;

    BitmapData& target_;
    Compose compose_;
    bool smoothing_;
    const DisplayObject* root_ = nullptr;
    std::vector<PixelRect> savedClips_;  // the clips that pushClip replaced, innermost last
};

}  // namespace platform
