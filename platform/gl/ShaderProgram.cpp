/*
 * Turns GLSL source into a linked program whose attributes sit at the locations the caller chose.
 * Shaders and programs are held by owning objects, so a throw halfway through buildProgram
 * releases what was already created. Compile and link failures come back as an info log, which
 * buildProgram puts into a std::runtime_error behind the caller's label. The GL context must be
 * current throughout, deletion included.
 */
#include "kestrune/platform/gl/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <stdexcept>

#include "kestrune/platform/gl/GLCheck.h"

namespace platform::gl {

template <>
void GLObject<false>::reset() {
    if (id_ != 0) KES_GL(glDeleteShader(id_));
    // Zero means nothing is owned, so a second reset deletes nothing.
    id_ = 0;
}

template <>
void GLObject<true>::reset() {
    if (id_ != 0) KES_GL(glDeleteProgram(id_));
    id_ = 0;
}

namespace {

// The info log of a shader or program, without its terminating NUL.
template <class GetLength, class GetLog>
std::string infoLog(uint32_t id, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    KES_GL(getLength(id, GL_INFO_LOG_LENGTH, &length));
    // GL counts the terminating NUL: a log "abc" gives length 4, and the string is cut back to 3
    // below. Length 1 is an empty log.
    if (length <= 1) return "";
    std::string log(static_cast<size_t>(length), '\0');
    KES_GL(getLog(id, length, nullptr, log.data()));
    const size_t end = log.find('\0');
    if (end != std::string::npos) log.resize(end);
    return log;
}

}  // namespace

ShaderObject compileShader(uint32_t type, std::string_view source, std::string& log) {
    ShaderObject shader(glCreateShader(static_cast<GLenum>(type)));
    if (!shader) {
        log = "glCreateShader failed";
        return shader;
    }
    const char* text = source.data();
    // A string_view need not end in a NUL, so GL gets the length explicitly.
    const GLint length = static_cast<GLint>(source.size());
    KES_GL(glShaderSource(shader.get(), 1, &text, &length));
    KES_GL(glCompileShader(shader.get()));
    GLint ok = 0;
    KES_GL(glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok));
    if (ok) return shader;
    log = infoLog(shader.get(), glGetShaderiv, glGetShaderInfoLog);
    return ShaderObject();  // the failed shader is deleted here
}

bool linkProgram(uint32_t program, std::string& log) {
    KES_GL(glLinkProgram(program));
    GLint ok = 0;
    KES_GL(glGetProgramiv(program, GL_LINK_STATUS, &ok));
    if (ok) return true;
    log = infoLog(program, glGetProgramiv, glGetProgramInfoLog);
    return false;
}

ProgramObject buildProgram(const char* what, std::string_view vertexSource, std::string_view fragmentSource,
                           std::initializer_list<AttributeBinding> attributes) {
    std::string log;
    ShaderObject vs = compileShader(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) throw std::runtime_error(std::string(what) + " does not compile: " + log);
    ShaderObject fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) throw std::runtime_error(std::string(what) + " does not compile: " + log);
    ProgramObject program(glCreateProgram());
    KES_GL(glAttachShader(program.get(), vs.get()));
    KES_GL(glAttachShader(program.get(), fs.get()));
    // Locations take effect only at linking, so they are bound first. A name the shaders lack is
    // no error: the plain program has no aColor.
    for (const AttributeBinding& a : attributes)
        KES_GL(glBindAttribLocation(program.get(), a.location, a.name));
    // The shaders are only flagged for deletion while attached: they go with the program.
    if (!linkProgram(program.get(), log))
        throw std::runtime_error(std::string(what) + " does not link: " + log);
    return program;
}

}  // namespace platform::gl
