#pragma once
// Shared by the GL benchmarks: an off-screen GLES2 context (SDL's offscreen driver) and the
// hand-written baseline that computes N moving 16 x 16 quads on the CPU, uploads them in one
// buffer and draws them in one call.
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "support/GLContext.h"

namespace glbench {

constexpr int W = 640;
constexpr int H = 480;
constexpr int kSheetTiles = 16;  // 16 x 16 pixel tiles in a 64 x 64 sheet
constexpr int kBaselineFrames = 30;

// The benchmarks' context: the screen's size on SDL's offscreen driver.
class OffscreenGL : public GLContext {
public:
    OffscreenGL() : GLContext(W, H, true) {}
};

inline std::shared_ptr<platform::BitmapData> makeSheet() {
    auto b = std::make_shared<platform::BitmapData>(64, 64, true, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            b->setPixel32(x, y, 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8);
    return b;
}

// Tile i's position in frame f: every tile moves every frame.
inline float tileX(int i, int f) { return float((i * 37 + f * 3) % (W - 16)); }
inline float tileY(int i, int f) { return float((i * 91 + f * 2) % (H - 16)); }

// The hand-written path: x, y, u, v per vertex, six vertices a quad, one glDrawArrays.
class Baseline {
public:
    Baseline() {
        const char* vs =
            "attribute vec2 aPos; attribute vec2 aUV; varying vec2 vUV;"
            "void main() { vUV = aUV; gl_Position = vec4(aPos.x / 320.0 - 1.0, 1.0 - aPos.y / 240.0, 0.0, "
            "1.0); }";
        const char* fs =
            "precision mediump float; uniform sampler2D uTex; varying vec2 vUV;"
            "void main() { gl_FragColor = texture2D(uTex, vUV); }";
        program_ = glCreateProgram();
        for (auto [kind, src] : {std::pair{GLenum(GL_VERTEX_SHADER), vs}, {GLenum(GL_FRAGMENT_SHADER), fs}}) {
            GLuint s = glCreateShader(kind);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            glAttachShader(program_, s);
            glDeleteShader(s);
        }
        glBindAttribLocation(program_, 0, "aPos");
        glBindAttribLocation(program_, 1, "aUV");
        glLinkProgram(program_);
        glGenBuffers(1, &buffer_);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        std::vector<uint32_t> px(64 * 64, 0xFF808080);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    ~Baseline() {
        glDeleteTextures(1, &texture_);
        glDeleteBuffers(1, &buffer_);
        glDeleteProgram(program_);
    }

    void frame(int n, int f) {
        vertices_.resize(size_t(n) * 24);
        float* v = vertices_.data();
        for (int i = 0; i < n; ++i) {
            const float x = tileX(i, f), y = tileY(i, f);
            const float u0 = float(i % kSheetTiles % 4) * 0.25f, v0 = float(i % kSheetTiles / 4) * 0.25f;
            const float q[6][4] = {{x, y, u0, v0},
                                   {x + 16, y, u0 + 0.25f, v0},
                                   {x + 16, y + 16, u0 + 0.25f, v0 + 0.25f},
                                   {x, y, u0, v0},
                                   {x + 16, y + 16, u0 + 0.25f, v0 + 0.25f},
                                   {x, y + 16, u0, v0 + 0.25f}};
            for (const auto& c : q)
                for (float k : c) *v++ = k;
        }
        glViewport(0, 0, W, H);
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        glDrawArrays(GL_TRIANGLES, 0, n * 6);
        glFinish();
    }

private:
    GLuint program_ = 0;
    GLuint buffer_ = 0;
    GLuint texture_ = 0;
    std::vector<float> vertices_;
};

// Milliseconds per baseline frame for n quads.
inline double baselineFrameMs(int n) {
    Baseline base;
    base.frame(n, 0);  // first upload and shader compile out of the timing
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kBaselineFrames; ++f) base.frame(n, f);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           kBaselineFrames;
}

}  // namespace glbench
