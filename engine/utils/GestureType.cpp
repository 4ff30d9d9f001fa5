/*
 * Steps one gesture record through its life: start sets it active, release marks its end, and
 * update moves it on once a frame until reset clears it.
 */
#include "kestrune/engine/utils/GestureType.h"

#include <cmath>

#include "kestrune/engine/Kes.h"

namespace kestrune::utils {

void GestureType::reset() {
    x = y = x2 = y2 = magnitude = time = 0;
    active = pressed = released = false;
}

void GestureType::start(double x_, double y_) {
    x = x_;
    y = y_;
    active = pressed = true;
    x2 = y2 = magnitude = time = 0;
}

double GestureType::get_distance() const { return std::sqrt((x2 - x) * (x2 - x) + (y2 - y) * (y2 - y)); }

double GestureType::get_velocity() const { return time == 0 ? 0 : get_distance() / time; }

void GestureType::update() {
    // One branch runs per call, so a record started and released together loses pressed first and
    // is reset a call later.
    if (pressed) {
        pressed = false;
    } else if (released) {
        reset();
    } else if (active) {
        time += Kes::elapsed;
    }
}

}  // namespace kestrune::utils
