#pragma once
// Any object with numeric fields "x" and "y", read and written by field name: the objects that
// Kes's moving operations take. Statics only.
#include <memory>

#include "kestrune/platform/runtime/Object.h"

namespace kestrune {

class Entity;

class Position {
public:
    static std::shared_ptr<platform::Object> _new(std::shared_ptr<platform::Object> object) { return object; }
    static std::shared_ptr<platform::Object> fromObject(std::shared_ptr<platform::Object> object) {
        return object;
    }
    static std::shared_ptr<Entity> fromEntity(std::shared_ptr<Entity> entity) { return entity; }

    // A missing or non-numeric field reads as 0.
    static double get_x(const platform::Object& object);
    static double get_y(const platform::Object& object);
    // Writes the field when the object has it; returns the value either way.
    static double set_x(platform::Object& object, double value);
    static double set_y(platform::Object& object, double value);
};

}  // namespace kestrune
