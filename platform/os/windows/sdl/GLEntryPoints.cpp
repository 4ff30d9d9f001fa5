// Windows has no GLESv2 library to link: the program defines the OpenGL ES 2.0 functions itself,
// each calling the entry point that the current context gave for it. The table is filled anew
// for every context (a WGL driver may hand out different functions per context); a call while
// no context is current does nothing and returns zero.
#include <GLES2/gl2.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "kestrune/platform/os/Native.h"

namespace platform::os {

namespace {

struct EntryPoints {
#define KES_GL_FUNCTION(ret, name, params, args) ret(GL_APIENTRY* name) params = nullptr;
#include "kestrune/platform/os/windows/sdl/GLES2Functions.h"
#undef KES_GL_FUNCTION
    // Desktop GL's double-precision counterparts of two ES functions.
    void(GL_APIENTRY* clearDepth)(double) = nullptr;
    void(GL_APIENTRY* depthRange)(double, double) = nullptr;
};

EntryPoints current;

template <class R>
R nothing() {
    if constexpr (!std::is_void_v<R>) return R{};
}

// Some WGL drivers answer 1, 2, 3 or -1 for a function they do not have.
void* usable(void* p) {
    const auto v = reinterpret_cast<std::uintptr_t>(p);
    return v <= 3 || v == ~std::uintptr_t(0) ? nullptr : p;
}

// Desktop GL before 4.1 (or without ARB_ES2_compatibility) lacks these five ES functions; the
// program's own drawing needs none of them, and each has a sound stand-in.
void GL_APIENTRY clearDepthf(GLfloat d) {
    if (current.clearDepth) current.clearDepth(double(d));
}
void GL_APIENTRY depthRangef(GLfloat n, GLfloat f) {
    if (current.depthRange) current.depthRange(double(n), double(f));
}
// What desktop GL computes in: IEEE single precision for floats, 32-bit integers.
void GL_APIENTRY getShaderPrecisionFormat(GLenum, GLenum precisionType, GLint* range, GLint* precision) {
    const bool isFloat =
        precisionType == GL_LOW_FLOAT || precisionType == GL_MEDIUM_FLOAT || precisionType == GL_HIGH_FLOAT;
    range[0] = isFloat ? 127 : 31;
    range[1] = isFloat ? 127 : 30;
    *precision = isFloat ? 23 : 0;
}
void GL_APIENTRY releaseShaderCompiler() {}
void GL_APIENTRY shaderBinary(GLsizei, const GLuint*, GLenum, const void*, GLsizei) {}

}  // namespace

void loadGLEntryPoints(GLLookup lookup) {
    EntryPoints loaded;
#define KES_GL_FUNCTION(ret, name, params, args) \
    loaded.name = reinterpret_cast<ret(GL_APIENTRY*) params>(usable(lookup(#name)));
#include "kestrune/platform/os/windows/sdl/GLES2Functions.h"
#undef KES_GL_FUNCTION
    loaded.clearDepth = reinterpret_cast<void(GL_APIENTRY*)(double)>(usable(lookup("glClearDepth")));
    loaded.depthRange = reinterpret_cast<void(GL_APIENTRY*)(double, double)>(usable(lookup("glDepthRange")));
    if (!loaded.glClearDepthf) loaded.glClearDepthf = &clearDepthf;
    if (!loaded.glDepthRangef) loaded.glDepthRangef = &depthRangef;
    if (!loaded.glGetShaderPrecisionFormat) loaded.glGetShaderPrecisionFormat = &getShaderPrecisionFormat;
    if (!loaded.glReleaseShaderCompiler) loaded.glReleaseShaderCompiler = &releaseShaderCompiler;
    if (!loaded.glShaderBinary) loaded.glShaderBinary = &shaderBinary;

    std::string missing;
#define KES_GL_FUNCTION(ret, name, params, args) \
    if (!loaded.name) missing += missing.empty() ? #name : ", " #name;
#include "kestrune/platform/os/windows/sdl/GLES2Functions.h"
#undef KES_GL_FUNCTION
    if (!missing.empty()) throw std::runtime_error("The OpenGL driver lacks " + missing);
    current = loaded;
}

}  // namespace platform::os

// The ES 2.0 functions themselves, as the Khronos header declares them (KHRONOS_STATIC: defined
// here, not imported).
extern "C" {
#define KES_GL_FUNCTION(ret, name, params, args)                              \
    GL_APICALL ret GL_APIENTRY name params {                                  \
        if (!platform::os::current.name) return platform::os::nothing<ret>(); \
        return platform::os::current.name args;                               \
    }
#include "kestrune/platform/os/windows/sdl/GLES2Functions.h"
#undef KES_GL_FUNCTION
}
