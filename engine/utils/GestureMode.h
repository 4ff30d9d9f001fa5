#pragma once
// The states of the gesture recogniser: waiting, one finger still or moving, several fingers,
// and waiting for every finger to leave.

namespace kestrune::utils {

enum class GestureMode {
    READY = 0,
    SINGLE_TOUCH = 1,
    SINGLE_MOVE = 2,
    MULTI_TOUCH = 3,
    MULTI_MOVE = 4,
    FINISHED = 5
};

}  // namespace kestrune::utils
