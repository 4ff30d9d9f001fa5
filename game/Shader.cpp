#include "game/Shader.h"

#include "platform/gl/GL.h"

#include "engine/Kes.h"
#include "platform/runtime/Trace.h"

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "";
    std::string log(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "";
    std::string log(static_cast<size_t>(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

}  // namespace

Shader::Shader(const std::vector<Source>& sources) {
    program = glCreateProgram();
    for (const Source& source : sources) {
        const int32_t type = source.fragment ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER;
        const GLuint s = compile(source.src, type);
        if (s == 0) return;
        glAttachShader(program, s);
        glDeleteShader(s);  // only flagged while attached: it goes with the program
    }
    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    linked_ = status != 0;
    if (!linked_) {
        report(programLog(program), __LINE__);
        GLint validate = 0;
        glGetProgramiv(program, GL_VALIDATE_STATUS, &validate);
        report("VALIDATE_STATUS: " + std::to_string(validate), __LINE__);
        report("ERROR: " + std::to_string(glGetError()), __LINE__);
    }
}

Shader::~Shader() {
    if (program != 0) glDeleteProgram(program);
}

uint32_t Shader::compile(const std::string& source, int32_t type) {
    const GLuint s = glCreateShader(static_cast<GLenum>(type));
    const char* text = source.c_str();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(s, 1, &text, &length);
    glCompileShader(s);
    GLint status = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &status);
    if (status != 0) return s;
    report(shaderLog(s), __LINE__);
    return 0;
}

int32_t Shader::attribute(const std::string& name) {
    return linked_ ? glGetAttribLocation(program, name.c_str()) : -1;
}

int32_t Shader::uniform(const std::string& name) {
    return linked_ ? glGetUniformLocation(program, name.c_str()) : -1;
}

void Shader::bind() { glUseProgram(program); }

bool Shader::get_linked() const { return linked_; }

void Shader::report(const std::string& message, int32_t line) {
    kestrune::Kes::log(message);
    platform::trace(message, platform::PosInfos{"Shader", line, "Shader", ""});
}
