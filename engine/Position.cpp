/*
 * Reads and writes an object's coordinates through its named numeric fields, an absent value
 * reading as 0 and each setter returning the value it was given.
 */
#include "kestrune/engine/Position.h"

namespace kestrune {

double Position::get_x(const platform::Object& object) { return object.getNumber("x").value_or(0); }
double Position::get_y(const platform::Object& object) { return object.getNumber("y").value_or(0); }

double Position::set_x(platform::Object& object, double value) {
    object.setNumber("x", value);
    return value;
}

double Position::set_y(platform::Object& object, double value) {
    object.setNumber("y", value);
    return value;
}

}  // namespace kestrune
