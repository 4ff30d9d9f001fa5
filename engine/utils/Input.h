#pragma once
// Keyboard, mouse, touch and joystick state, recorded from the stage's events.

namespace kestrune::utils {

class Input {
public:
    // Starts listening on Kes.stage.
    static void enable();
    // Ends the one-frame pressed and released states.
    static void update();
};

}  // namespace kestrune::utils
