#pragma once
// A collision type argument: one type name (Left) or a list of type names (Right). Converts
// from a text and from a list of texts; "no type" is an absent SolidType (a null pointer or
// an empty optional at the call).
#include <initializer_list>
#include <string>
#include <vector>

#include "kestrune/engine/Either.h"

namespace kestrune {

class SolidType {
public:
    using Value = ds::Either<std::string, std::vector<std::string>>;

    SolidType(const char* type) : type_(Value::Left(type)) {}             // NOLINT: converts like a text
    SolidType(std::string type) : type_(Value::Left(std::move(type))) {}  // NOLINT
    SolidType(std::vector<std::string> types) : type_(Value::Right(std::move(types))) {}  // NOLINT
    SolidType(std::initializer_list<std::string> types)
        : type_(Value::Right(std::vector<std::string>(types))) {}
    explicit SolidType(Value value) : type_(std::move(value)) {}

    static SolidType fromLeft(std::string type) { return SolidType(std::move(type)); }
    static SolidType fromRight(std::vector<std::string> types) { return SolidType(std::move(types)); }

    const Value& get_type() const { return type_; }

private:
    Value type_;
};

}  // namespace kestrune
