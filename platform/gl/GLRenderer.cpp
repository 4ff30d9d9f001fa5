#include "kestrune/platform/gl/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/OpenGLView.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/TextField.h"
#include "kestrune/platform/gl/GLCheck.h"
#include "kestrune/platform/pixels/TileDraw.h"

namespace platform::gl {

namespace {

constexpr GLuint ATTR_POS = 0;
constexpr GLuint ATTR_UV = 1;
constexpr GLuint ATTR_COLOR = 2;

// The start of both fragment shaders: the best float precision there is (ES only: desktop GLSL
// has no precision statements and computes in full precision), the texture and its coordinates.
#define FRAGMENT_HEADER                   \
    "#ifdef GL_ES\n"                      \
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n" \
    "precision highp float;\n"            \
    "#else\n"                             \
    "precision mediump float;\n"          \
    "#endif\n"                            \
    "#endif\n"                            \
    "uniform sampler2D uTexture;\n"       \
    "varying vec2 vUV;\n"

// uScale is 2 / stage size, which maps stage pixels to clip space with y turned downwards. On a
// stage 800 wide, x = 0 gives -1, x = 400 gives 0 and x = 800 gives 1.
const char* const VERTEX_SHADER = R"(
attribute vec2 aPos;
attribute vec2 aUV;
attribute vec4 aColor;
uniform vec2 uScale;
varying vec2 vUV;
varying vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x * uScale.x - 1.0, 1.0 - aPos.y * uScale.y, 0.0, 1.0);
}
)";

const char* const FRAGMENT_SHADER = FRAGMENT_HEADER R"(
varying vec4 vColor;
void main() {
    // Textures are premultiplied; the colour multiplies the straight colour, clamped as a colour
    // transform would clamp it, and the output stays premultiplied.
    vec4 t = texture2D(uTexture, vUV);
    gl_FragColor = vec4(min(t.rgb * vColor.rgb, vec3(t.a)) * vColor.a, t.a * vColor.a);
}
)";

// The same without the colour: for draws whose every vertex leaves the texel as it is (the
// clamp above changes nothing then, as premultiplied colours never exceed their alpha).
const char* const PLAIN_VERTEX_SHADER = R"(
attribute vec2 aPos;
attribute vec2 aUV;
uniform vec2 uScale;
varying vec2 vUV;
void main() {
    vUV = aUV;
    gl_Position = vec4(aPos.x * uScale.x - 1.0, 1.0 - aPos.y * uScale.y, 0.0, 1.0);
}
)";

const char* const PLAIN_FRAGMENT_SHADER = FRAGMENT_HEADER R"(
void main() {
    gl_FragColor = texture2D(uTexture, vUV);
}
)";

// 170 quads of six indices.
constexpr uint32_t PIECE_INDICES = 1020;

// Halves go up for negative values too: 2.5 becomes 3 and -2.5 becomes -2, so snapping behaves the
// same on both sides of zero.
double snap(double v) { return std::floor(v + 0.5); }

}  // namespace

GLRenderer::GLRenderer() {
    coloured_ = Program::build(VERTEX_SHADER, FRAGMENT_SHADER);
    plain_ = Program::build(PLAIN_VERTEX_SHADER, PLAIN_FRAGMENT_SHADER);

    GLuint buffers[3] = {0, 0, 0};
    KES_GL(glGenBuffers(3, buffers));
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];
    quadIndexBuffer_ = buffers[2];
    // The indices of one piece of quads, drawn from wherever the piece's vertices start.
    std::vector<uint16_t> quads;
    // 170 quads use vertices 0 to 679. Later quads are reached by moving the vertex pointers, so
    // these indices never need to grow.
    for (uint32_t q = 0; q < PIECE_INDICES / 6; ++q) {
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) quads.push_back(static_cast<uint16_t>(q * 4 + k));
    }
    KES_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_));
    KES_GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(uint16_t)),
                        quads.data(), GL_STATIC_DRAW));
    GLint maxAttribs = 0;
    KES_GL(glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttribs));
    // The value already in the field stays when the query yields nothing usable.
    if (maxAttribs > 0) maxAttribs_ = maxAttribs;
}

// aColor is listed for the plain program too, though its shader has no such attribute; GL accepts
// a binding for a name that is not there.
GLRenderer::Program GLRenderer::Program::build(const char* vertexSource, const char* fragmentSource) {
    Program p;
    p.object = buildProgram("Renderer shader", vertexSource, fragmentSource,
                            {{ATTR_POS, "aPos"}, {ATTR_UV, "aUV"}, {ATTR_COLOR, "aColor"}});
    p.scaleLocation = glGetUniformLocation(p.object.get(), "uScale");
    p.textureLocation = glGetUniformLocation(p.object.get(), "uTexture");
    return p;
}

// Skips the switch when the program is already in use. That relies on currentProgram_ matching the
// real GL state, which bindState restores after outside code has run.
void GLRenderer::useProgram(bool tinted) {
    const Program& p = tinted ? coloured_ : plain_;
    if (p.object.get() == currentProgram_) return;
    KES_GL(glUseProgram(p.object.get()));
    currentProgram_ = p.object.get();
}

GLRenderer::~GLRenderer() {
    // Everything released here belongs to the GL context, which must still be current.
    textures_.clear();
    GLuint buffers[3] = {vertexBuffer_, indexBuffer_, quadIndexBuffer_};
    KES_GL(glDeleteBuffers(3, buffers));
    if (!extraVertexBuffers_.empty()) {
        KES_GL(glDeleteBuffers(static_cast<GLsizei>(extraVertexBuffers_.size()), extraVertexBuffers_.data()));
    }
}

void GLRenderer::render(Stage& stage, int32_t viewportWidth, int32_t viewportHeight) {
    // Errors left by code outside the renderer would otherwise be blamed on its first call. A
    // release build checks no call, and reading GL's errors waits for the GPU to finish in a
    // browser, so it leaves them to whoever asks.
#ifndef NDEBUG
    drainErrors("GL calls before the frame", __FILE__, __LINE__);
#endif
    viewportWidth_ = viewportWidth;
    viewportHeight_ = viewportHeight;
    stageWidth_ = stage.get_stageWidth();
    stageHeight_ = stage.get_stageHeight();
    if (viewportWidth_ <= 0 || viewportHeight_ <= 0) return;

    bindState();
    const uint32_t c = stage.get_color();
    KES_GL(glClearColor(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f));
    KES_GL(glClear(GL_COLOR_BUFFER_BIT));
    if (stageWidth_ <= 0 || stageHeight_ <= 0) return;

    stage_ = &stage;
    clips_.clear();
    ++frame_;
    drawCalls_ = 0;
    flushesThisFrame_ = 0;
    batch_.clear();
    try {
        stage.renderTree(*this, RenderState{});
    } catch (...) {
        batch_.clear();
        clips_.clear();
        applyClip();
        stage_ = nullptr;
        throw;
    }
    flush();
    stage_ = nullptr;
    pruneVectorCache();
    textures_.prune();
}

// Sets all the GL state the renderer relies on instead of assuming it. It runs at the start of a
// frame and again after a view's hook, which may have changed any of it.
void GLRenderer::bindState() {
    KES_GL(glViewport(0, 0, viewportWidth_, viewportHeight_));
    KES_GL(glDisable(GL_DEPTH_TEST));
    KES_GL(glDisable(GL_STENCIL_TEST));
    KES_GL(glDisable(GL_SCISSOR_TEST));
    KES_GL(glDisable(GL_CULL_FACE));
    KES_GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    KES_GL(glEnable(GL_BLEND));
    KES_GL(glActiveTexture(GL_TEXTURE0));
    const float sx = stageWidth_ > 0 ? static_cast<float>(2.0 / stageWidth_) : 0.0f;
    const float sy = stageHeight_ > 0 ? static_cast<float>(2.0 / stageHeight_) : 0.0f;
    // Uniforms belong to a program and can be set only while it is in use, so each program is made
    // current in turn. The coloured one comes last and is recorded below as the current one.
    for (const Program* p : {&plain_, &coloured_}) {
        KES_GL(glUseProgram(p->object.get()));
        KES_GL(glUniform1i(p->textureLocation, 0));
        KES_GL(glUniform2f(p->scaleLocation, sx, sy));
    }
    currentProgram_ = coloured_.object.get();
    KES_GL(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
    KES_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
    // Colours come from an array only in a flush that has some; otherwise every vertex's is 1.
    for (GLint i = 0; i < maxAttribs_; ++i) {
        if (i == static_cast<GLint>(ATTR_POS) || i == static_cast<GLint>(ATTR_UV)) {
            KES_GL(glEnableVertexAttribArray(i));
        } else {
            KES_GL(glDisableVertexAttribArray(i));
        }
    }
    KES_GL(glVertexAttrib4f(ATTR_COLOR, 1.0f, 1.0f, 1.0f, 1.0f));
    // Zero means that no colour array is in use, so setVertexPointers leaves the colour attribute
    // alone.
    colourOffset_ = 0;
    setVertexPointers(0);
}

// Makes vertex firstVertex the one that index 0 refers to. The pointers attach to the buffer bound
// to GL_ARRAY_BUFFER at this moment, so they must be set again after another one is bound.
void GLRenderer::setVertexPointers(size_t firstVertex) {
    const GLsizei stride = sizeof(PlacedVertex);
    // A placed vertex is four floats, 16 bytes, so firstVertex = 680 starts at byte 10880.
    const uintptr_t base = firstVertex * sizeof(PlacedVertex);
    KES_GL(glVertexAttribPointer(ATTR_POS, 2, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(base + offsetof(PlacedVertex, x))));
    KES_GL(glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(base + offsetof(PlacedVertex, u))));
    // Real colour data never starts at offset 0, because the positions come before it.
    if (colourOffset_ != 0) {
        KES_GL(glVertexAttribPointer(
            ATTR_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(VertexColour),
            reinterpret_cast<const void*>(colourOffset_ + firstVertex * sizeof(VertexColour))));
    }
}

void GLRenderer::applyBlend(BlendMode mode) {
    // The fragment colour is premultiplied. Over an opaque target these are the software
    // compositing formulas (ADD while it does not saturate); alpha always accumulates coverage.
    switch (mode) {
        case BlendMode::ADD:
            // For colours this is source + target.
            KES_GL(glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
            break;
        case BlendMode::MULTIPLY:
            // Source * target + target * (1 - alpha): an opaque 0.5 over 0.5 gives 0.25, and a
            // transparent source leaves the target as it is.
            KES_GL(glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
            break;
        case BlendMode::SCREEN:
            // Source + target * (1 - source): 0.5 over 0.5 gives 0.75.
            KES_GL(glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
            break;
        // Any mode without a case of its own is drawn as ordinary source-over.
        default:
            KES_GL(glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
            break;
    }
}

// One piece: the frame's batch turned into vertex uploads and draws in order, run by run.
void GLRenderer::flush() {
    // Nothing to draw uses up no vertex buffer, so frequent clip changes without geometry between
    // them cost little.
    if (batch_.empty()) {
        batch_.clear();
        return;
    }
    const auto& v = batch_.vertices();
    const auto& idx = batch_.indices();
    // Each flush of a frame fills a buffer of its own: refilling one that the frame's earlier
    // draws still read makes a deferred renderer finish those draws first.
    uint32_t buffer = vertexBuffer_;
    // The first flush uses vertexBuffer_, the second extraVertexBuffers_[0], the third [1]. The
    // extra buffers are kept, so later frames with as many flushes create none.
    if (flushesThisFrame_ > 0) {
        const size_t extra = flushesThisFrame_ - 1;
        if (extra == extraVertexBuffers_.size()) {
            GLuint b = 0;
            KES_GL(glGenBuffers(1, &b));
            extraVertexBuffers_.push_back(b);
        }
        buffer = extraVertexBuffers_[extra];
    }
    ++flushesThisFrame_;
    KES_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    // The colours, when there are any, follow the positions in the same buffer.
    const auto& colours = batch_.colours();
    // With 100 vertices the positions take 1600 bytes, and the colours start at byte 1600.
    const size_t placedBytes = v.size() * sizeof(PlacedVertex);
    if (colours.empty()) {
        KES_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(placedBytes), v.data(), GL_STREAM_DRAW));
    } else {
        const size_t colourBytes = colours.size() * sizeof(VertexColour);
        // Allocates the full size without data; the two calls below fill the halves.
        KES_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(placedBytes + colourBytes), nullptr,
                            GL_STREAM_DRAW));
        KES_GL(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(placedBytes), v.data()));
        KES_GL(glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(placedBytes),
                               static_cast<GLsizeiptr>(colourBytes), colours.data()));
        KES_GL(glEnableVertexAttribArray(ATTR_COLOR));
        // Has to be set before setVertexPointers, which reads it to place the colour pointer.
        colourOffset_ = placedBytes;
    }
    setVertexPointers(0);
    // A batch of quads needs no indices of its own: each piece is drawn with the same ones
    // from its first vertex on.
    const bool quads = batch_.quadsOnly();
    if (quads) {
        KES_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_));
    } else {
        KES_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
        KES_GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)),
                            idx.data(), GL_STREAM_DRAW));
    }
    // The blend state is not remembered between flushes, so the first call of each one sets it.
    bool haveBlend = false;
    BlendMode blend = BlendMode::NORMAL;
    for (const DrawCall& call : batch_.calls()) {
        if (!haveBlend || call.blend != blend) {
            applyBlend(call.blend);
            blend = call.blend;
            haveBlend = true;
        }
        // Filtering is chosen per call, since the same texture may be drawn smooth by one object
        // and unsmoothed by another.
        textures_.bindWithFilter(call.texture, call.smooth);
        useProgram(call.tinted);
        // The GL gets a long call in pieces of at most PIECE_INDICES: software rasterisers keep
        // their fast path for screen-aligned rectangles only on pieces of whole quads that short.
        for (uint32_t done = 0; done < call.count; done += PIECE_INDICES) {
            const uint32_t n = std::min(PIECE_INDICES, call.count - done);
            if (quads) {
                // Six indices stand for four vertices. For first = 600 and done = 1020, 1620 / 6 =
                // 270 quads, so the piece starts at vertex 1080. Both values are multiples of 6
                // here, so a piece never starts inside a quad.
                setVertexPointers((call.first + done) / 6 * 4);
                KES_GL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n), GL_UNSIGNED_SHORT, nullptr));
            } else {
                // With written-out indices the vertex pointers stay put and the offset into the
                // index buffer moves, in bytes.
                KES_GL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n), GL_UNSIGNED_SHORT,
                                      reinterpret_cast<const void*>(
                                          static_cast<uintptr_t>(call.first + done) * sizeof(uint16_t))));
            }
        }
        // Counts batch calls, not the pieces they are split into.
        ++drawCalls_;
    }
    // Returns to the constant white colour, so a later flush without colours does not read an
    // array from this one. It comes before the pointer reset below, which then leaves colours out.
    if (colourOffset_ != 0) {
        KES_GL(glDisableVertexAttribArray(ATTR_COLOR));
        colourOffset_ = 0;
    }
    // Drawing quads moved the pointers; this puts them back at the buffer's start.
    if (quads) setVertexPointers(0);
    batch_.clear();
}

void GLRenderer::drawBitmap(Bitmap& bitmap, const RenderState& state) {
    const auto& data = bitmap.bitmapData;
    if (!data || state.alpha <= 0) return;
    const uint32_t texture = textures_.get(data);
    if (texture == 0) return;
    // One quad needs four vertices; a full batch is drawn first, which keeps the display order.
    if (!batch_.fits(4)) flush();

    const double w = data->get_width();
    const double h = data->get_height();
    const Matrix& m = state.world;
    double tx = m.tx;
    double ty = m.ty;
    const bool plain = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
    // ALWAYS snaps the position under any transform, AUTO only when there is no scaling, rotation
    // or skew. Only the translation is rounded, so tx = 10.6 becomes 11 and the size is unchanged.
    if (bitmap.pixelSnapping == PixelSnapping::ALWAYS ||
        (bitmap.pixelSnapping == PixelSnapping::AUTO && plain)) {
        tx = snap(tx);
        ty = snap(ty);
    }
    addPicture(texture, bitmap.blendMode, bitmap.smoothing, m, tx, ty, w, h, state.alpha);
}

void GLRenderer::drawText(TextField& field, const RenderState& state) {
    // Written as a negation so that a NaN alpha also draws nothing.
    if (!(state.alpha > 0)) return;
    const TextPicture& picture = field.picture();
    if (!picture.bitmap) return;
    const uint32_t texture = textures_.get(picture.bitmap);
    if (texture == 0) return;
    if (!batch_.fits(4)) flush();

    // The picture sits at its offset inside the field, then the field goes where the list puts it.
    Matrix m(1, 0, 0, 1, picture.x, picture.y);
    // concat applies the world transform after the offset, so a scaled field scales the picture's
    // offset as well.
    m.concat(state.world);
    const double w = picture.bitmap->get_width();
    const double h = picture.bitmap->get_height();
    double tx = m.tx;
    double ty = m.ty;
    // Glyphs are drawn for whole pixels: an untransformed field keeps them there.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1) {
        tx = snap(tx);
        ty = snap(ty);
    }
    addPicture(texture, field.blendMode, false, m, tx, ty, w, h, state.alpha);
}

// A whole texture of w x h pixels through the matrix (its translation given apart, snapped or
// not), untinted, at the given alpha (at most 1).
void GLRenderer::addPicture(uint32_t texture, BlendMode blend, bool smooth, const Matrix& m, double tx,
                            double ty, double w, double h, double alpha) {
    const float a = static_cast<float>(alpha > 1 ? 1 : alpha);
    // Takes the linear part from m but the translation from tx and ty, as m still holds the
    // unsnapped one.
    auto corner = [&](double x, double y, float u, float v) {
        return BatchVertex{static_cast<float>(m.a * x + m.c * y + tx),
                           static_cast<float>(m.b * x + m.d * y + ty),
                           u,
                           v,
                           1.0f,
                           1.0f,
                           1.0f,
                           a};
    };
    // Top-left, top-right, bottom-right, bottom-left, the order the batch's quad indices expect.
    // Alpha is the only multiplier that can differ from 1, so a fully opaque picture goes through
    // the plain program.
    const BatchVertex quad[4] = {corner(0, 0, 0, 0), corner(w, 0, 1, 0), corner(w, h, 1, 1),
                                 corner(0, h, 0, 1)};
    batch_.addQuad(texture, blend, smooth, quad);
}

// Splits the sprite's commands into runs of vector drawing and single tile batches, keeping their
// order. Each run is rasterised to one cached layer, while tiles go to the batch directly. The
// commands fill, fill, tiles, fill become run 0..2, the tiles, then run 3..4.
void GLRenderer::drawSprite(Sprite& sprite, const RenderState& state) {
    const std::shared_ptr<Graphics>& g = sprite.graphics;
    if (!g || g->empty() || !(state.alpha > 0)) return;
    const float alpha = static_cast<float>(state.alpha > 1 ? 1 : state.alpha);
    // Rounded up so that a fractional stage size still covers its last partial pixel.
    const PixelRect limit{0, 0, static_cast<int32_t>(std::ceil(stageWidth_)),
                          static_cast<int32_t>(std::ceil(stageHeight_))};
    VectorCache* cache = nullptr;
    bool cached = false;
    size_t run = 0;
    auto drawRun = [&](size_t first, size_t last) {
        // The cache is looked up at the first run only, so a sprite with nothing but tiles gets no
        // entry.
        if (!cache) {
            cache = &vectorCacheFor(g, state.world, limit);
            // Decided once per sprite: either all its runs come from the cache or all are
            // rasterised now and stored in the same order.
            cached = !cache->runs.empty();
        }
        if (!cached) {
            // Alpha is left out of the raster and applied when the layer is drawn, so a fading
            // sprite is not rasterised again.
            cache->runs.push_back(rasterizeVectorLayer(*g, state.world, limit, first, last));
            ++vectorRasters_;
        }
        if (run < cache->runs.size()) addLayer(cache->runs[run], alpha, sprite.blendMode);
        ++run;
    };

    const auto& cmds = g->commands();
    size_t runStart = 0;
    for (size_t i = 0; i < cmds.size(); ++i) {
        if (!Graphics::isTiles(cmds[i])) continue;
        if (i > runStart) drawRun(runStart, i);
        addTiles(std::get<Graphics::Tiles>(cmds[i]).batch, state.world, alpha, sprite.blendMode);
        // The next run starts after the tiles; two tile commands in a row leave no run between
        // them.
        runStart = i + 1;
    }
    // Draws the vector commands after the last tiles, or the whole list when there are none.
    if (runStart < cmds.size()) drawRun(runStart, cmds.size());
}

GLRenderer::VectorCache& GLRenderer::vectorCacheFor(const std::shared_ptr<Graphics>& g, const Matrix& world,
                                                    const PixelRect& limit) {
    auto it = vectorCache_.find(g.get());
    // Entries are keyed by address, and the weak pointer tells whether the address still belongs
    // to the same object.
    if (it != vectorCache_.end() && it->second.graphics.lock() != g) {
        vectorCache_.erase(it);  // another Graphics took the address of one that is gone
        it = vectorCache_.end();
    }
    if (it == vectorCache_.end()) it = vectorCache_.emplace(g.get(), VectorCache{}).first;
    VectorCache& c = it->second;
    // A new entry counts as expired and is filled in here. Any change of content, transform or
    // stage limit, even a plain move, empties the runs, and drawSprite then rasterises them again.
    if (c.graphics.expired() || c.version != g->version() || !(c.world == world) || !(c.limit == limit)) {
        c.graphics = g;
        c.version = g->version();
        c.world = world;
        c.limit = limit;
        c.runs.clear();
    }
    // Marks the entry as used, so pruneVectorCache keeps it after this frame.
    c.frame = frame_;
    return c;
}

// Drops layers that were not drawn in this frame, so a sprite hidden for one frame is rasterised
// again when it returns.
void GLRenderer::pruneVectorCache() {
    for (auto it = vectorCache_.begin(); it != vectorCache_.end();) {
        if (it->second.frame != frame_ || it->second.graphics.expired()) {
            it = vectorCache_.erase(it);
        } else {
            ++it;
        }
    }
}

void GLRenderer::addLayer(const VectorLayer& layer, float alpha, BlendMode blend) {
    // A run may have produced no pixels; its empty layer still holds its place in the cache's
    // order.
    if (!layer.pixels) return;
    const uint32_t texture = textures_.get(layer.pixels);
    if (texture == 0) return;
    if (!batch_.fits(4)) flush();
    // The raster already includes the world transform, so the layer is placed at its own stage
    // position, one texel per stage pixel and without smoothing.
    const float x0 = static_cast<float>(layer.x);
    const float y0 = static_cast<float>(layer.y);
    const float x1 = x0 + static_cast<float>(layer.pixels->get_width());
    const float y1 = y0 + static_cast<float>(layer.pixels->get_height());
    const BatchVertex quad[4] = {{x0, y0, 0, 0, 1, 1, 1, alpha},
                                 {x1, y0, 1, 0, 1, 1, 1, alpha},
                                 {x1, y1, 1, 1, 1, 1, 1, alpha},
                                 {x0, y1, 0, 1, 1, 1, 1, alpha}};
    batch_.addQuad(texture, blend, false, quad);
}

void GLRenderer::addTiles(const TileBatch& tiles, const Matrix& m, float alpha, BlendMode spriteBlend) {
    const size_t tileCount = tiles.tileCount();
    if (!tiles.texture || tileCount == 0) return;
    const uint32_t texture = textures_.get(tiles.texture);
    if (texture == 0) return;
    // A tile batch with a blend of its own overrides the sprite's.
    const BlendMode blend = tiles.blend == TileBlend::NORMAL ? spriteBlend : blendModeOf(tiles.blend);
    // Tile texture coordinates are in texels: u = 64 in a texture 256 wide becomes 0.25.
    const float su = 1.0f / static_cast<float>(tiles.texture->get_width());
    const float sv = 1.0f / static_cast<float>(tiles.texture->get_height());

    // A batch larger than 16-bit indices reach goes out in pieces, in order. Each piece is
    // written straight into the batch; its colours only when one of them is not 1.
    constexpr size_t maxTilesPerPiece = DrawBatch::MAX_VERTICES / 4;
    for (size_t done = 0; done < tileCount;) {
        // Guarantees room for at least one tile, so n is never 0 and the loop always advances.
        if (!batch_.fits(4)) flush();
        // With 1000 vertices in the batch, room is 64536 / 4 = 16134 tiles. Of 20000 tiles that
        // many go first, and the other 3866 follow after a flush.
        const size_t room = (DrawBatch::MAX_VERTICES - batch_.vertices().size()) / 4;
        const size_t n = std::min({tileCount - done, room, maxTilesPerPiece});
        const TileVertex* in = tiles.vertices.data() + done * 4;
        PlacedVertex* out = batch_.appendQuads(texture, blend, tiles.smooth, n);
        bool tinted = false;
        for (size_t i = 0; i < n * 4; ++i) {
            const TileVertex& t = in[i];
            // Tests the tile's alpha times the sprite's, the value that would be stored.
            tinted = tinted || !(t.r == 1.0f && t.g == 1.0f && t.b == 1.0f && t.a * alpha == 1.0f);
            out[i] = PlacedVertex{static_cast<float>(m.a * t.x + m.c * t.y + m.tx),
                                  static_cast<float>(m.b * t.x + m.d * t.y + m.ty), t.u * su, t.v * sv};
        }
        if (tinted) {
            // Must follow appendQuads with nothing added in between, since it works on the last n
            // quads of the batch.
            VertexColour* c = batch_.tintLastQuads(n);
            for (size_t i = 0; i < n * 4; ++i)
                c[i] = VertexColour{in[i].r, in[i].g, in[i].b, in[i].a * alpha};
        }
        done += n;
    }
}

void GLRenderer::drawView(OpenGLView& view, const RenderState&) {
    if (!view.render) return;
    flush();
    const Rectangle rect(0, 0, stageWidth_, stageHeight_);
    auto hook = view.render;  // the hook may replace itself
    hook(rect);
#ifndef NDEBUG
    drainErrors("the OpenGLView render hook", __FILE__, __LINE__);
#endif
    // The hook may bind another framebuffer; what it bound is where the rest of the list goes.
    bindState();
    applyClip();
}

void GLRenderer::pushClip(const Rectangle& rect) {
    // Geometry batched so far belongs to the old clip and must be drawn under it.
    flush();
    // Clips arrive in stage pixels but the scissor works in viewport pixels: on a stage 800 wide
    // in a viewport 1600 wide, x = 100 becomes 200.
    const double sx = stageWidth_ > 0 ? viewportWidth_ / stageWidth_ : 0;
    const double sy = stageHeight_ > 0 ? viewportHeight_ / stageHeight_ : 0;
    const PixelRect box =
        PixelRect::fromRectangle(Rectangle(rect.x * sx, rect.y * sy, rect.width * sx, rect.height * sy));
    const PixelRect outer = clips_.empty() ? PixelRect{0, 0, viewportWidth_, viewportHeight_} : clips_.back();
    // Intersecting with the clip outside it means a nested clip can only narrow the area. The
    // stored boxes are final, so popClip just goes back to the previous one.
    clips_.push_back(outer.intersect(box));
    applyClip();
}

void GLRenderer::popClip() {
    // A pop without a matching push is ignored.
    if (clips_.empty()) return;
    // Draws the clipped content before its clip goes away.
    flush();
    clips_.pop_back();
    applyClip();
}

void GLRenderer::applyClip() {
    if (clips_.empty()) {
        KES_GL(glDisable(GL_SCISSOR_TEST));
        return;
    }
    const PixelRect& c = clips_.back();
    // Clips that do not overlap may give a negative size, which glScissor rejects; a size of 0
    // hides everything instead.
    const GLsizei w = std::max(0, c.width()), h = std::max(0, c.height());
    // GL counts rows from the bottom.
    KES_GL(glScissor(c.x0, viewportHeight_ - c.y0 - h, w, h));
    KES_GL(glEnable(GL_SCISSOR_TEST));
}

}  // namespace platform::gl
