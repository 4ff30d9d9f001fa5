/*
 * Builds the text form of an interval, lower bound first, from its current bounds.
 */
#include "engine/math/Projection.h"

#include "platform/runtime/Float.h"

namespace kestrune::math {

std::string Projection::toString() const {
    return "[ " + platform::floatToString(min) + ", " + platform::floatToString(max) + " ]";
}

}  // namespace kestrune::math
