/*
 * Tries the requested GL kinds in order until one yields a window with a current context that
 * really is of that kind. Each attempt sets the attributes, makes window and context, loads the
 * entry points and then checks the version string. The attributes must come before the window, and
 * the check needs both the context and the loaded entry points. A failed attempt is torn down, and
 * its reason goes into the final exception.
 */
#include "kestrune/platform/sdl/GLSurface.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <stdexcept>

#include "kestrune/platform/os/Native.h"

namespace platform::sdl {

namespace {

// SDL keeps these attributes until they are set again, so both branches set all three and nothing
// is left from the previous attempt.
void askFor(GLKind kind) {
    if (kind == GLKind::ES2) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        // A compatibility context: client-side arrays, no vertex array objects needed.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
}

void* lookup(const char* name) { return SDL_GL_GetProcAddress(name); }

// What the context really is: a driver may hand out another kind than the one asked for.
bool isKind(GLKind kind) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return false;
    // Only the prefix counts: "OpenGL ES 3.2" passes as ES2 too.
    const bool es = std::strncmp(version, "OpenGL ES", 9) == 0;
    return kind == GLKind::ES2 ? es : !es;
}

}  // namespace

const char* glKindName(GLKind kind) { return kind == GLKind::ES2 ? "OpenGL ES 2.0" : "OpenGL 2.1"; }

GLSurface createGLSurface(const std::string& title, int x, int y, int width, int height, Uint32 flags,
                          const std::vector<GLKind>& kinds) {
    std::string reasons;
    for (GLKind kind : kinds) {
        askFor(kind);
        SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL);
        if (window) {
            SDL_GLContext context = SDL_GL_CreateContext(window);
            std::string keep;
            if (context && SDL_GL_MakeCurrent(window, context) == 0) {
                try {
                    os::loadGLEntryPoints(&lookup);
                    // From here the caller owns both handles.
                    if (isKind(kind)) return GLSurface{window, context, kind};
                    keep = "the driver gave another kind of context";
                } catch (const std::exception& e) {
                    keep = e.what();
                }
            } else {
                // Read before the cleanup, whose SDL calls could replace the message.
                keep = SDL_GetError();
            }
            if (context) SDL_GL_DeleteContext(context);
            SDL_DestroyWindow(window);
            reasons += std::string(reasons.empty() ? "" : "; ") + glKindName(kind) + ": " + keep;
        } else {
            reasons += std::string(reasons.empty() ? "" : "; ") + glKindName(kind) + ": " + SDL_GetError();
        }
    }
    // An empty list of kinds ends here too, with no reasons.
    throw std::runtime_error("No OpenGL context can be made (" + reasons + ")");
}

}  // namespace platform::sdl
