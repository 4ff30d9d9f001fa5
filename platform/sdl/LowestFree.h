#pragma once
// The small numbers the stage's joystick and touch events carry: the lowest one not in use, so
// that a device or finger that comes back gets its old number when it is free.
#include <cstdint>

namespace platform {

template <class Taken>
int32_t lowestFree(Taken taken) {
    int32_t n = 0;
    while (taken(n)) ++n;
    return n;
}

}  // namespace platform
