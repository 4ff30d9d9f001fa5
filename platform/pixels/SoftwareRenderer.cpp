/*
 * Carries out the renderer's drawing calls on one target bitmap. drawRoot starts the walk through
 * renderMasked, and each draw method derives a Compose from compose_ with composeFor before
 * handing over to the image, vector or tile code. The clip inside compose_ is shared by them all:
 * pushClip narrows it and popClip puts the previous one back, so the two must pair up.
 */
#include "kestrune/platform/pixels/SoftwareRenderer.h"

#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/DisplayObjectContainer.h"
#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/TextField.h"
#include "kestrune/platform/pixels/TileDraw.h"
#include "kestrune/platform/pixels/VectorRaster.h"

namespace platform {

SoftwareRenderer::SoftwareRenderer(BitmapData& target, const Compose& compose, bool smoothing)
    : target_(target), compose_(compose), smoothing_(smoothing) {}

void SoftwareRenderer::drawRoot(DisplayObject& root, const Matrix& m) {
    // Set only while the walk runs, so that composeFor can recognise the root and leave the whole
    // draw's blend in place for it.
    root_ = &root;
    RenderState state;
    state.world = m;
    state.alpha = 1;
    root.renderMasked(*this, state);
    root_ = nullptr;
}

void SoftwareRenderer::pushClip(const Rectangle& rect) {
    savedClips_.push_back(compose_.clip);
    // Clips nest by intersection, so an inner clip can never widen an outer one.
    compose_.clip = compose_.clip.intersect(PixelRect::fromRectangle(rect));
}

void SoftwareRenderer::popClip() {
    if (savedClips_.empty()) return;
    compose_.clip = savedClips_.back();
    savedClips_.pop_back();
}

Compose SoftwareRenderer::composeFor(const DisplayObject& o, const RenderState& state,
                                     ColorTransform& store) const {
    Compose c = compose_;
    if (&o != root_ && o.blendMode != BlendMode::NORMAL) c.blend = o.blendMode;
    if (state.alpha != 1) {
        // The result points at store, so the caller must keep store alive as long as the Compose.
        // At alpha 1 the whole draw's own transform is used directly.
        store = ColorTransform(1, 1, 1, state.alpha);
        if (compose_.colorTransform) store.concat(*compose_.colorTransform);
        c.colorTransform = &store;
    }
    return c;
}

void SoftwareRenderer::drawBitmap(Bitmap& bitmap, const RenderState& state) {
    if (!bitmap.bitmapData) return;
    ColorTransform store;
    Compose c = composeFor(bitmap, state, store);
    const BitmapData& data = *bitmap.bitmapData;
    drawImage(target_, data, {0, 0, data.get_width(), data.get_height()}, state.world, c,
              smoothing_ || bitmap.smoothing);
}

void SoftwareRenderer::drawSprite(Sprite& sprite, const RenderState& state) {
    if (!sprite.graphics) return;
    const Graphics& g = *sprite.graphics;
    ColorTransform store;
    Compose c = composeFor(sprite, state, store);
    // Vector runs and tile batches are drawn in command order.
    const auto& cmds = g.commands();
    // For fill, tiles, line, line this draws vector range [0, 1), the batch, then range [2, 4).
    // The full command list is passed each time because a range depends on styles set before it.
    size_t runStart = 0;
    for (size_t i = 0; i < cmds.size(); ++i) {
        if (!Graphics::isTiles(cmds[i])) continue;
        if (i > runStart) rasterizeGraphics(g, state.world, target_, c, runStart, i);
        drawTileBatch(target_, std::get<Graphics::Tiles>(cmds[i]).batch, state.world, c);
        runStart = i + 1;
    }
    if (runStart < cmds.size()) rasterizeGraphics(g, state.world, target_, c, runStart, cmds.size());
}

void SoftwareRenderer::drawText(TextField& field, const RenderState& state) {
    const TextPicture& picture = field.picture();
    if (!picture.bitmap) return;
    ColorTransform store;
    Compose c = composeFor(field, state, store);
    // The picture's offset is in the field's own space, so it is applied before the world matrix.
    Matrix m(1, 0, 0, 1, picture.x, picture.y);
    m.concat(state.world);
    const BitmapData& data = *picture.bitmap;
    drawImage(target_, data, {0, 0, data.get_width(), data.get_height()}, m, c, smoothing_);
}

}  // namespace platform
