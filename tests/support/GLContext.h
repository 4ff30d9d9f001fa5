#pragma once
// A hidden SDL window with a GLES 2.0 context for tests and benchmarks that drive the renderer
// directly, and pixel read-back in stage coordinates (y down).
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrune/platform/sdl/GLSurface.h"

// The precision statement of a test's fragment shader, which only ES shaders have.
#define TEST_FLOAT_PRECISION "#ifdef GL_ES\nprecision mediump float;\n#endif\n"

class GLContext {
public:
    using Kinds = std::vector<platform::sdl::GLKind>;
    // With preferOffscreen, SDL's offscreen driver unless the environment names another. The
    // context is of the first kind that the driver offers, as the program's own is, unless
    // KESTRUNE_TEST_GL names one ("es" or "desktop"): the GL tests run on each kind.
    GLContext(int width, int height, bool preferOffscreen = false)
        : GLContext(width, height, preferOffscreen, kindsAsked()) {}
    GLContext(int width, int height, bool preferOffscreen, const Kinds& kinds)
        : width_(width), height_(height) {
        if (preferOffscreen) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_SetMainReady();  // the tests have their own main
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
        try {
            auto surface =
                platform::sdl::createGLSurface("gl test", 0, 0, width, height, SDL_WINDOW_HIDDEN, kinds);
            window_ = surface.window;
            context_ = surface.context;
            kind_ = surface.kind;
        } catch (...) {
            SDL_Quit();
            throw;
        }
    }
    static Kinds kindsAsked() {
        using platform::sdl::GLKind;
        const char* asked = std::getenv("KESTRUNE_TEST_GL");
        if (asked && std::string(asked) == "es") return {GLKind::ES2};
        if (asked && std::string(asked) == "desktop") return {GLKind::Desktop21};
        return {GLKind::ES2, GLKind::Desktop21};
    }
    ~GLContext() {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    platform::sdl::GLKind kind() const { return kind_; }

private:
    int width_;
    int height_;
    platform::sdl::GLKind kind_ = platform::sdl::GLKind::ES2;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// The 0xAARRGGBB pixel at (x, y) of the bound framebuffer, whose height is given; y counts
// down from the top as stage coordinates do.
inline uint32_t readPixel(int x, int y, int framebufferHeight) {
    uint8_t p[4] = {0, 0, 0, 0};
    glReadPixels(x, framebufferHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

inline uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }

// An off-screen colour target: a framebuffer with one RGBA texture.
class Framebuffer {
public:
    Framebuffer(int width, int height) : width_(width), height_(height) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~Framebuffer() {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &texture_);
    }
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    bool complete() const { return complete_; }
    GLuint id() const { return fbo_; }
    int height() const { return height_; }
    int width() const { return width_; }

private:
    int width_;
    int height_;
    GLuint texture_ = 0;
    GLuint fbo_ = 0;
    bool complete_ = false;
};
