#pragma once
// Draws the display list with GLES 2.0 into whatever framebuffer is bound when render() is
// called: clears to the stage colour, batches bitmaps and tile batches as textured triangles,
// draws a sprite's vector shapes from a cached Cairo raster, and calls each OpenGLView's render
// hook in display order, putting its own GL state back afterwards. Owns its shader programs,
// buffers, the texture cache and the vector rasters; needs the GL context current throughout.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/display/Renderer.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/display/TileBatch.h"
#include "kestrune/platform/gl/DrawBatch.h"
#include "kestrune/platform/gl/ShaderProgram.h"
#include "kestrune/platform/gl/TextureCache.h"
#include "kestrune/platform/pixels/VectorRaster.h"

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
    // The sprite's Graphics in command order: each tile batch through the world matrix, each
    // run of vector commands between them as one quad of its raster.
    void drawSprite(Sprite& sprite, const RenderState& state) override;
    void drawView(OpenGLView& view, const RenderState& state) override;
    // The field's picture (TextField::picture) as one quad, uploaded again when it changes.
    void drawText(TextField& field, const RenderState& state) override;

    // A scissor box over the clip, rounded to whole viewport pixels as fillRect rounds a
    // rectangle (the software path's rule), inside the clips pushed before it.
    void pushClip(const Rectangle& rect) override;
    void popClip() override;

    // Draws and empties the batch.
    void flush();

    DrawBatch& batch() { return batch_; }
    TextureCache& textures() { return textures_; }
    // Draw calls of the last frame (of the current one while it is being drawn): one for each run
    // of pieces with the same texture, blend and filtering; the GL gets each in pieces of at
    // most 170 quads.
    int64_t drawCalls() const { return drawCalls_; }
    // Vector runs rasterised so far (a run drawn again unchanged, in the same place, is not).
    int64_t vectorRasters() const { return vectorRasters_; }

private:
    void addPicture(uint32_t texture, BlendMode blend, bool smooth, const Matrix& m, double tx, double ty,
                    double w, double h, double alpha);
    // Puts the renderer's program, blending, buffers, texture unit and viewport in place.
    void bindState();
    // Points the vertex attributes at the vertex buffer from that vertex on.
    void setVertexPointers(size_t firstVertex);
    void applyBlend(BlendMode mode);
    void addTiles(const TileBatch& batch, const Matrix& world, float alpha, BlendMode spriteBlend);
    void addLayer(const VectorLayer& layer, float alpha, BlendMode blend);
    // Sets the scissor to the innermost clip, or switches it off when there is none.
    void applyClip();

    // The rasters of one Graphics' vector runs, valid for one version, matrix and limit.
    struct VectorCache {
        std::weak_ptr<Graphics> graphics;
        uint64_t version = 0;
        Matrix world;
        PixelRect limit;
        std::vector<VectorLayer> runs;  // one per run of vector commands, in command order
        uint64_t frame = 0;             // last frame that drew it
    };
    VectorCache& vectorCacheFor(const std::shared_ptr<Graphics>& g, const Matrix& world,
                                const PixelRect& limit);
    // Drops the rasters of Graphics that the last frame did not draw.
    void pruneVectorCache();

    struct Program {
        ProgramObject object;
        int32_t scaleLocation = -1;
        int32_t textureLocation = -1;
        // Throws std::runtime_error when the shaders do not compile or link.
        static Program build(const char* vertexSource, const char* fragmentSource);
    };
    // The program for a call: with the colour multipliers, or the plain one without them.
    void useProgram(bool tinted);

    Program coloured_;
    Program plain_;
    uint32_t currentProgram_ = 0;
    uint32_t vertexBuffer_ = 0;                 // the first flush of a frame
    std::vector<uint32_t> extraVertexBuffers_;  // the later ones, one each
    size_t flushesThisFrame_ = 0;
    size_t colourOffset_ = 0;  // where the flush's colours start in its buffer; 0: none
    uint32_t indexBuffer_ = 0;
    uint32_t quadIndexBuffer_ = 0;  // static: the indices of one piece of quads
    int32_t maxAttribs_ = 8;
    int32_t viewportWidth_ = 0;
    int32_t viewportHeight_ = 0;
    double stageWidth_ = 0;
    double stageHeight_ = 0;
    Stage* stage_ = nullptr;  // during render only
    DrawBatch batch_;
    TextureCache textures_;
    std::unordered_map<const Graphics*, VectorCache> vectorCache_;
    std::vector<PixelRect> clips_;  // viewport pixels, y down, innermost last
    uint64_t frame_ = 0;
    int64_t drawCalls_ = 0;
    int64_t vectorRasters_ = 0;
};

}  // namespace platform::gl
