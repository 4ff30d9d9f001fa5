#pragma once
// A window with a current GL context of the kind the driver offers: OpenGL ES 2.0 where it can be
// had, otherwise desktop OpenGL 2.1, which has every ES 2.0 call the renderer makes and compiles
// its shaders (their precision statements stand inside #ifdef GL_ES). Some drivers offer no ES
// context through the window system (WGL without WGL_EXT_create_context_es2_profile, Wine's
// among them). The GL entry points are loaded for each new context.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace platform::sdl {

enum class GLKind { ES2, Desktop21 };

struct GLSurface {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLKind kind = GLKind::ES2;
};

// Creates the window (flags gain SDL_WINDOW_OPENGL) and its context, trying the kinds in order.
// The caller sets the other context attributes (sizes of buffers, multisampling) first and owns
// what it gets. Throws std::runtime_error with every kind's reason when none can be made.
GLSurface createGLSurface(const std::string& title, int x, int y, int width, int height, Uint32 flags,
                          const std::vector<GLKind>& kinds = {GLKind::ES2, GLKind::Desktop21});

const char* glKindName(GLKind kind);

}  // namespace platform::sdl
