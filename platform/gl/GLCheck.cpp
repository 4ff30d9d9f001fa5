/*
 * Empties GL's pending error flags, logs them with the call they followed, and keeps a running
 * total.
 */
#include "kestrune/platform/gl/GLCheck.h"

#include <GLES2/gl2.h>

#include <atomic>
#include <cstdio>

namespace platform::gl {

namespace {
// Atomic, so that threads can count and read it without a data race.
std::atomic<int64_t> reported{0};

const char* errorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown GL error";
    }
}
}  // namespace

// A null call discards pending errors: they are neither printed nor added to the total, but they
// still count in the return value, which is at most 16.
int32_t drainErrors(const char* call, const char* file, int line) {
    int32_t n = 0;
    // A lost context can report errors forever; stop after a handful.
    for (GLenum e = glGetError(); e != GL_NO_ERROR && n < 16; e = glGetError()) {
        ++n;
        if (call) {
            ++reported;
            std::fprintf(stderr, "%s:%d: %s after %s\n", file, line, errorName(e), call);
        }
    }
    return n;
}

int64_t reportedErrors() { return reported.load(); }

}  // namespace platform::gl
