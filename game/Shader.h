#pragma once
// One GL shader program: compiles vertex and fragment sources, links them and answers attribute
// and uniform locations by name. Owns the program; needs the GL context current while it lives.
// Compile and link problems go to Kes::log and to the trace, so they are seen even before the
// debug console exists.
#include <cstdint>
#include <string>
#include <vector>

#include "kestrune/platform/runtime/Object.h"

class Shader : public platform::Object {
public:
    struct Source {
        std::string src;
        bool fragment = false;  // false: a vertex shader
    };

    // Stops at the first source that does not compile, leaving the program unlinked.
    explicit Shader(const std::vector<Source>& sources);
    ~Shader() override;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    uint32_t program = 0;

    // A compiled shader object of the GL type, or 0 when it did not compile (that one stays).
    virtual uint32_t compile(const std::string& source, int32_t type);
    // -1 when the program has no such name (always, when it did not link: GL would also raise
    // INVALID_OPERATION then).
    virtual int32_t attribute(const std::string& name);
    virtual int32_t uniform(const std::string& name);
    virtual void bind();

    bool get_linked() const;

private:
    bool linked_ = false;
    void report(const std::string& message, int32_t line);
};
