#include "platform/gl/GLRenderer.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/OpenGLView.h"
#include "platform/gl/GLCheck.h"

namespace platform::gl {

namespace {

constexpr GLuint ATTR_POS = 0;
constexpr GLuint ATTR_UV = 1;
constexpr GLuint ATTR_COLOR = 2;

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

const char* const FRAGMENT_SHADER = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
varying vec2 vUV;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUV) * vColor;
}
)";

GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    KES_GL(glShaderSource(s, 1, &source, nullptr));
    KES_GL(glCompileShader(s));
    GLint ok = 0;
    KES_GL(glGetShaderiv(s, GL_COMPILE_STATUS, &ok));
    if (!ok) {
        char log[1024] = {0};
        KES_GL(glGetShaderInfoLog(s, sizeof log - 1, nullptr, log));
        KES_GL(glDeleteShader(s));
        throw std::runtime_error(std::string("Renderer shader does not compile: ") + log);
    }
    return s;
}

double snap(double v) { return std::floor(v + 0.5); }

}  // namespace

GLRenderer::GLRenderer() {
    GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    } catch (...) {
        KES_GL(glDeleteShader(vs));
        throw;
    }
    GLuint p = glCreateProgram();
    KES_GL(glAttachShader(p, vs));
    KES_GL(glAttachShader(p, fs));
    KES_GL(glBindAttribLocation(p, ATTR_POS, "aPos"));
    KES_GL(glBindAttribLocation(p, ATTR_UV, "aUV"));
    KES_GL(glBindAttribLocation(p, ATTR_COLOR, "aColor"));
    KES_GL(glLinkProgram(p));
    KES_GL(glDeleteShader(vs));
    KES_GL(glDeleteShader(fs));
    GLint ok = 0;
    KES_GL(glGetProgramiv(p, GL_LINK_STATUS, &ok));
    if (!ok) {
        char log[1024] = {0};
        KES_GL(glGetProgramInfoLog(p, sizeof log - 1, nullptr, log));
        KES_GL(glDeleteProgram(p));
        throw std::runtime_error(std::string("Renderer shader does not link: ") + log);
    }
    program_ = p;
    scaleLocation_ = glGetUniformLocation(p, "uScale");
    textureLocation_ = glGetUniformLocation(p, "uTexture");

    GLuint buffers[2] = {0, 0};
    KES_GL(glGenBuffers(2, buffers));
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];
    GLint maxAttribs = 0;
    KES_GL(glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttribs));
    if (maxAttribs > 0) maxAttribs_ = maxAttribs;
}

GLRenderer::~GLRenderer() {
    textures_.clear();
    GLuint buffers[2] = {vertexBuffer_, indexBuffer_};
    KES_GL(glDeleteBuffers(2, buffers));
    KES_GL(glDeleteProgram(program_));
}

void GLRenderer::render(Stage& stage, int32_t viewportWidth, int32_t viewportHeight) {
    // Errors left by code outside the renderer would otherwise be blamed on its first call.
#ifndef NDEBUG
    drainErrors("GL calls before the frame", __FILE__, __LINE__);
#else
    drainErrors();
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
    batch_.clear();
    try {
        stage.renderTree(*this, RenderState{});
    } catch (...) {
        batch_.clear();
        stage_ = nullptr;
        throw;
    }
    flush();
    stage_ = nullptr;
    textures_.prune();
}

void GLRenderer::bindState() {
    KES_GL(glViewport(0, 0, viewportWidth_, viewportHeight_));
    KES_GL(glDisable(GL_DEPTH_TEST));
    KES_GL(glDisable(GL_STENCIL_TEST));
    KES_GL(glDisable(GL_SCISSOR_TEST));
    KES_GL(glDisable(GL_CULL_FACE));
    KES_GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    KES_GL(glEnable(GL_BLEND));
    KES_GL(glUseProgram(program_));
    KES_GL(glActiveTexture(GL_TEXTURE0));
    KES_GL(glUniform1i(textureLocation_, 0));
    const float sx = stageWidth_ > 0 ? static_cast<float>(2.0 / stageWidth_) : 0.0f;
    const float sy = stageHeight_ > 0 ? static_cast<float>(2.0 / stageHeight_) : 0.0f;
    KES_GL(glUniform2f(scaleLocation_, sx, sy));
    KES_GL(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
    KES_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
    for (GLint i = 0; i < maxAttribs_; ++i) {
        if (i == static_cast<GLint>(ATTR_POS) || i == static_cast<GLint>(ATTR_UV) ||
            i == static_cast<GLint>(ATTR_COLOR)) {
            KES_GL(glEnableVertexAttribArray(i));
        } else {
            KES_GL(glDisableVertexAttribArray(i));
        }
    }
    const GLsizei stride = sizeof(BatchVertex);
    KES_GL(glVertexAttribPointer(ATTR_POS, 2, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(offsetof(BatchVertex, x))));
    KES_GL(glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(offsetof(BatchVertex, u))));
    KES_GL(glVertexAttribPointer(ATTR_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(offsetof(BatchVertex, r))));
}

void GLRenderer::applyBlend(BlendMode mode) {
    // Textures hold straight alpha: colour is weighted by the source alpha, the destination
    // alpha accumulates coverage.
    switch (mode) {
        case BlendMode::ADD:
            KES_GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
            break;
        case BlendMode::MULTIPLY:
            KES_GL(glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
            break;
        case BlendMode::SCREEN:
            KES_GL(glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
            break;
        default:
            KES_GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
            break;
    }
}

void GLRenderer::flush() {
    if (batch_.empty()) {
        batch_.clear();
        return;
    }
    const auto& v = batch_.vertices();
    const auto& idx = batch_.indices();
    KES_GL(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
    KES_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(BatchVertex)), v.data(),
                        GL_STREAM_DRAW));
    KES_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
    KES_GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                        GL_STREAM_DRAW));
    bool haveBlend = false;
    BlendMode blend = BlendMode::NORMAL;
    for (const DrawCall& call : batch_.calls()) {
        if (!haveBlend || call.blend != blend) {
            applyBlend(call.blend);
            blend = call.blend;
            haveBlend = true;
        }
        textures_.bindWithFilter(call.texture, call.smooth);
        KES_GL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.count), GL_UNSIGNED_SHORT,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(call.first) * sizeof(uint16_t))));
    }
    batch_.clear();
}

void GLRenderer::drawBitmap(Bitmap& bitmap, const RenderState& state) {
    const auto& data = bitmap.bitmapData;
    if (!data || state.alpha <= 0) return;
    const uint32_t texture = textures_.get(data);
    if (texture == 0) return;
    if (!batch_.fits(4)) flush();

    const double w = data->get_width();
    const double h = data->get_height();
    const Matrix& m = state.world;
    double tx = m.tx;
    double ty = m.ty;
    const bool plain = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
    if (bitmap.pixelSnapping == PixelSnapping::ALWAYS ||
        (bitmap.pixelSnapping == PixelSnapping::AUTO && plain)) {
        tx = snap(tx);
        ty = snap(ty);
    }
    auto corner = [&](double x, double y, float u, float v) {
        const float a = static_cast<float>(state.alpha > 1 ? 1 : state.alpha);
        return BatchVertex{static_cast<float>(m.a * x + m.c * y + tx), static_cast<float>(m.b * x + m.d * y + ty),
                           u, v, 1.0f, 1.0f, 1.0f, a};
    };
    const BatchVertex quad[4] = {corner(0, 0, 0, 0), corner(w, 0, 1, 0), corner(w, h, 1, 1), corner(0, h, 0, 1)};
    batch_.addQuad(texture, bitmap.blendMode, bitmap.smoothing, quad);
}

void GLRenderer::drawView(OpenGLView& view, const RenderState&) {
    if (!view.render) return;
    flush();
    const Rectangle rect(0, 0, stageWidth_, stageHeight_);
    auto hook = view.render;  // the hook may replace itself
    hook(rect);
#ifndef NDEBUG
    drainErrors("the OpenGLView render hook", __FILE__, __LINE__);
#else
    drainErrors();
#endif
    // The hook may bind another framebuffer; what it bound is where the rest of the list goes.
    bindState();
}

}  // namespace platform::gl
