#pragma once
// Compiling and linking GLES2 shader programs, for the renderer and for code above the platform
// that draws with its own shaders: every call goes through the checking macro, the compiler's and
// linker's logs are handed back, and the GL objects are held by handles that delete them when
// they go. Needs the GL context current.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform::gl {

// Owns one GL shader object (Program false) or program object (Program true); 0 is none.
template <bool Program>
class GLObject {
public:
    GLObject() = default;
    explicit GLObject(uint32_t id) : id_(id) {}
    ~GLObject() { reset(); }
    GLObject(GLObject&& other) noexcept : id_(other.release()) {}
    GLObject& operator=(GLObject&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = other.release();
        }
        return *this;
    }
    GLObject(const GLObject&) = delete;
    GLObject& operator=(const GLObject&) = delete;

    uint32_t get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // Hands the object over to the caller, who deletes it from then on.
    [[nodiscard]] uint32_t release() {
        const uint32_t id = id_;
        id_ = 0;
        return id;
    }
    void reset();

private:
    uint32_t id_ = 0;
};

using ShaderObject = GLObject<false>;
using ProgramObject = GLObject<true>;

// An attribute location bound before linking.
struct AttributeBinding {
    uint32_t location;
    const char* name;
};

// The shader of the GL type (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER) compiled from source; an
// empty handle when it does not compile, with the compiler's log in log.
[[nodiscard]] ShaderObject compileShader(uint32_t type, std::string_view source, std::string& log);

// Links a program whose shaders are attached; false when it does not link, with the linker's log
// in log.
[[nodiscard]] bool linkProgram(uint32_t program, std::string& log);

// A program linked from a vertex and a fragment source with the given attribute locations; the
// shader objects go with it. Throws std::runtime_error "<what> does not compile: <log>" or
// "<what> does not link: <log>".
[[nodiscard]] ProgramObject buildProgram(const char* what, std::string_view vertexSource,
                                         std::string_view fragmentSource,
                                         std::initializer_list<AttributeBinding> attributes);

}  // namespace platform::gl
