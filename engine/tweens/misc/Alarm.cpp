/*
 * Stores the new duration first, then starts the run.
 */
#include "kestrune/engine/tweens/misc/Alarm.h"

namespace kestrune::tweens::misc {

void Alarm::reset(double duration) {
    _target = duration;
    start();
}

}  // namespace kestrune::tweens::misc
