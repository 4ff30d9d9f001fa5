#pragma once
// What Input.check, pressed and released test: a control name given to Input.define (Left) or
// a key code (Right). Converts from a text and from an integer key code.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kestrune/engine/Either.h"

namespace kestrune::utils {

class InputType {
public:
    using Value = ds::Either<std::string, int32_t>;

    InputType(const char* name) : type_(Value::Left(name)) {}             // NOLINT: converts like a text
    InputType(std::string name) : type_(Value::Left(std::move(name))) {}  // NOLINT
    InputType(int32_t code) : type_(Value::Right(code)) {}                // NOLINT: converts like a key code
    InputType(bool) = delete;
    InputType(std::nullptr_t) = delete;

    // Wraps an existing value unchanged.
    static InputType _new(Value value) { return InputType(std::move(value)); }
    static InputType fromLeft(std::string name) { return InputType(std::move(name)); }
    static InputType fromRight(int32_t code) { return InputType(code); }

    const Value& get_type() const { return type_; }

private:
    explicit InputType(Value value) : type_(std::move(value)) {}

    Value type_;
};

}  // namespace kestrune::utils
