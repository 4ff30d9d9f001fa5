#pragma once
// Draws the display list with GLES 2.0 into whatever framebuffer is bound when render() is
// called: clears to the stage colour, batches bitmaps as textured quads and calls each
// OpenGLView's render hook in display order, putting its own GL state back afterwards. Owns its
// shader program, buffers and the texture cache; needs the GL context current throughout.
#include <cstdint>

#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/gl/DrawBatch.h"
#include "platform/gl/TextureCache.h"

namespace platform::gl {

class GLRenderer : public Renderer {
public:
    // Throws std::runtime_error when the shader program cannot be built.
    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // One frame: the viewport is viewportWidth x viewportHeight pixels and shows the stage's
    // pixel area, y pointing down.
    void render(Stage& stage, int32_t viewportWidth, int32_t viewportHeight);

    void drawBitmap(Bitmap& bitmap, const RenderState& state) override;
    // A sprite's own vector and tile content: drawn by the graphics layer once it exists.
    void drawSprite(Sprite&, const RenderState&) override {}
    void drawView(OpenGLView& view, const RenderState& state) override;

    // Draws and empties the batch.
    void flush();

    DrawBatch& batch() { return batch_; }
    TextureCache& textures() { return textures_; }

private:
    // Puts the renderer's program, blending, buffers, texture unit and viewport in place.
    void bindState();
    void applyBlend(BlendMode mode);

    uint32_t program_ = 0;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    int32_t scaleLocation_ = -1;
    int32_t textureLocation_ = -1;
    int32_t maxAttribs_ = 8;
    int32_t viewportWidth_ = 0;
    int32_t viewportHeight_ = 0;
    double stageWidth_ = 0;
    double stageHeight_ = 0;
    Stage* stage_ = nullptr;  // during render only
    DrawBatch batch_;
    TextureCache textures_;
};

}  // namespace platform::gl
