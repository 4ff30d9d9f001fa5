/*
 * Builds the program in the constructor, one source after another, and keeps the outcome in
 * linked_, which gates every later name lookup. A compile or link failure is reported, not thrown,
 * and leaves an object that answers -1 to lookups, so a caller has to ask get_linked() before
 * drawing with it.
 */
#include "game/Shader.h"

#include "kestrune/engine/Kes.h"
#include "kestrune/platform/gl/GL.h"
#include "kestrune/platform/gl/ShaderProgram.h"
#include "kestrune/platform/runtime/Trace.h"

Shader::Shader(const std::vector<Source>& sources) {
    program = glCreateProgram();
    for (const Source& source : sources) {
        const int32_t type = source.fragment ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER;
        // Held until attached: only flagged for deletion then, it goes with the program.
        const platform::gl::ShaderObject s(compile(source.src, type));
        // linked_ stays false here, while program keeps its name for the destructor to delete.
        if (!s) return;
        KES_GL(glAttachShader(program, s.get()));
    }
    std::string log;
    linked_ = platform::gl::linkProgram(program, log);
    if (!linked_) {
        report(log, __LINE__);
        GLint validate = 0;
        KES_GL(glGetProgramiv(program, GL_VALIDATE_STATUS, &validate));
        report("VALIDATE_STATUS: " + std::to_string(validate), __LINE__);
        report("ERROR: " + std::to_string(glGetError()), __LINE__);
    }
}

Shader::~Shader() {
    if (program != 0) KES_GL(glDeleteProgram(program));
}

uint32_t Shader::compile(const std::string& source, int32_t type) {
    std::string log;
    platform::gl::ShaderObject s = platform::gl::compileShader(static_cast<uint32_t>(type), source, log);
    // Gives up ownership so that the shader outlives this scope; the caller must delete it, as the
    // constructor does through its own ShaderObject.
    if (s) return s.release();
    report(log, __LINE__);  // the shader that did not compile is already deleted
    return 0;
}

int32_t Shader::attribute(const std::string& name) {
    return linked_ ? glGetAttribLocation(program, name.c_str()) : -1;
}

int32_t Shader::uniform(const std::string& name) {
    return linked_ ? glGetUniformLocation(program, name.c_str()) : -1;
}

void Shader::bind() { KES_GL(glUseProgram(program)); }

bool Shader::get_linked() const { return linked_; }

// Callers pass their own __LINE__, which keeps the traced positions of different failures apart.
void Shader::report(const std::string& message, int32_t line) {
    kestrune::Kes::log(message);
    platform::trace(message, platform::PosInfos{"Shader", line, "Shader", ""});
}
