#pragma once
// The engine's one record of user input, static only. Listeners on the stage write into it as
// events arrive between frames: held keys, keys that went down or up since the last update,
// the typed text, named groups of keys, the three mouse buttons and the wheel, touches and
// joysticks. Game code reads it during the frame; the engine calls update once per frame (per
// step in fixed-step mode) to end the one-frame states.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kestrune/engine/utils/InputType.h"
#include "kestrune/engine/utils/Joystick.h"
#include "kestrune/engine/utils/Touch.h"
#include "kestrune/platform/events/JoystickEvent.h"
#include "kestrune/platform/events/KeyboardEvent.h"
#include "kestrune/platform/events/MouseEvent.h"
#include "kestrune/platform/events/TouchEvent.h"

namespace kestrune::utils {

class Input {
public:
    static std::string keyString;  // characters typed so far, at most kKeyStringMax + 1
    static int32_t lastKey;        // corrected code of the latest key-down, repeats included
    static bool mouseDown;
    static bool mouseUp;  // false until the first release, then the negation of mouseDown
    static bool mousePressed;
    static bool mouseReleased;
    static bool rightMouseDown;
    static bool rightMouseUp;
    static bool rightMousePressed;
    static bool rightMouseReleased;
    static bool middleMouseDown;
    static bool middleMouseUp;
    static bool middleMousePressed;
    static bool middleMouseReleased;
    static bool mouseWheel;  // a wheel delta is waiting to be read
    static bool multiTouchSupported;
    static int32_t kKeyStringMax;

    // The wheel delta when one is waiting (reading it clears the wait), else 0.
    static int32_t get_mouseWheelDelta();
    // The mouse in logical pixels (through Kes.screen).
    static int32_t get_mouseX();
    static int32_t get_mouseY();
    // The stage mouse minus the screen offset, in window pixels.
    static int32_t get_mouseFlashX();
    static int32_t get_mouseFlashY();
    static const std::map<int32_t, std::shared_ptr<Touch>>& get_touches() { return _touches; }
    static const std::vector<int32_t>& get_touchOrder() { return _touchOrder; }
    // The number of connected joysticks.
    static int32_t get_joysticks();

    // Registers the stage listeners (priority 2) and fills the key-code correction table; once.
    static void enable();
    // Ends the one-frame states: pressed and released keys and mouse buttons, joystick button
    // edges, released touches.
    static void update();

    // Names a group of key codes; a negative code in it stands for any key.
    static void define(const std::string& name, std::vector<int32_t> keys);
    // Held / went down this frame / went up this frame. A negative code means any key; a name
    // tests its group (false for a name never defined).
    static bool check(const InputType& input);
    static bool pressed(const InputType& input);
    static bool released(const InputType& input);

    static void touchPoints(const std::function<void(Touch&)>& touchCallback);
    // The joystick of a device number, created on first use.
    static std::shared_ptr<Joystick> joystick(int32_t id);

    // The key code the engine uses for a keyboard event, after the correction table.
    static int32_t keyCode(const platform::KeyboardEvent& e);

    static void onKeyDown(platform::KeyboardEvent& e);
    static void onKeyUp(platform::KeyboardEvent& e);
    static void onMouseDown(platform::MouseEvent& e);
    static void onMouseUp(platform::MouseEvent& e);
    static void onMouseWheel(platform::MouseEvent& e);
    static void onMiddleMouseDown(platform::MouseEvent& e);
    static void onMiddleMouseUp(platform::MouseEvent& e);
    static void onRightMouseDown(platform::MouseEvent& e);
    static void onRightMouseUp(platform::MouseEvent& e);
    static void onTouchBegin(platform::TouchEvent& e);
    static void onTouchMove(platform::TouchEvent& e);
    static void onTouchEnd(platform::TouchEvent& e);
    static void onJoyAxisMove(platform::JoystickEvent& e);
    static void onJoyBallMove(platform::JoystickEvent& e);
    static void onJoyButtonDown(platform::JoystickEvent& e);
    static void onJoyButtonUp(platform::JoystickEvent& e);
    static void onJoyHatMove(platform::JoystickEvent& e);

    // The static initialiser; also returns every static to its start-up value (tests). It
    // forgets the listeners without removing them from the stage they were added to.
    static void initStatics();

    static bool _enabled;
    static std::unordered_map<int32_t, bool> _key;  // codes never seen are absent
    static int32_t _keyNum;                         // keys held
    static std::vector<int32_t> _press;             // entries at and beyond _pressNum hold -1
    static int32_t _pressNum;
    static std::vector<int32_t> _release;
    static int32_t _releaseNum;
    static int32_t _mouseWheelDelta;
    static std::map<int32_t, std::shared_ptr<Touch>> _touches;
    static std::vector<int32_t> _touchOrder;  // touch ids in the order their touches began
    static std::map<int32_t, std::shared_ptr<Joystick>> _joysticks;
    static std::unordered_map<std::string, std::vector<int32_t>> _control;
    // "charCode_keyCode" to the code the engine uses instead; -1 drops the event.
    static std::unordered_map<std::string, int32_t> _nativeCorrection;

private:
    static bool checkCode(int32_t code);
    static bool pressedCode(int32_t code);
    static bool releasedCode(int32_t code);
    static void fillCorrectionTable();
};

}  // namespace kestrune::utils
