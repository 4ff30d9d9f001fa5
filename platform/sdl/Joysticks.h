#pragma once
// The opened controllers and the stage's joystick events made from theirs. Devices get small
// stable numbers; each axis event carries the last value of every axis of its device.
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "kestrune/platform/display/Stage.h"

namespace platform {

class JoystickEvent;

class Joysticks {
public:
    Joysticks() = default;
    ~Joysticks();
    Joysticks(const Joysticks&) = delete;
    Joysticks& operator=(const Joysticks&) = delete;

    // Starts SDL's joystick subsystem once SDL runs. Controllers are optional: without the
    // subsystem the game still runs, just without them.
    void start();
    // Closes the controllers and the subsystem; the destructor does the same.
    void close();

    void onDeviceAdded(const SDL_JoyDeviceEvent& e);
    void onDeviceRemoved(const SDL_JoyDeviceEvent& e);
    // Events of devices that are not open are dropped; nothing is dispatched without a stage.
    void onAxis(const SDL_JoyAxisEvent& e, Stage* stage);
    void onBall(const SDL_JoyBallEvent& e, Stage* stage);
    void onHat(const SDL_JoyHatEvent& e, Stage* stage);
    void onButton(const SDL_JoyButtonEvent& e, Stage* stage);

private:
    struct Stick {
        SDL_Joystick* handle = nullptr;
        int32_t device = 0;
        std::vector<double> axis;
    };
    Stick* find(SDL_JoystickID id);

    bool started_ = false;
    std::map<SDL_JoystickID, Stick> sticks_;
};

}  // namespace platform
