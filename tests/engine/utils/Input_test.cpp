#include "kestrune/engine/utils/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/utils/Key.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/ui/Multitouch.h"

namespace {

using kestrune::Kes;
using kestrune::utils::Input;
using kestrune::utils::JoyButtonState;
using kestrune::utils::Key;
using platform::KeyboardEvent;
using platform::MouseEvent;

// Returns fixed coordinates, so that a test can tell a position asked from the screen apart from
// one worked out from the stage's mouse position.
class FixedMouseScreen : public kestrune::Screen {
public:
    int32_t get_mouseX() const override { return 33; }
    int32_t get_mouseY() const override { return -4; }
};

// Input listening on a headless stage; events go through the stage's dispatcher as the
// application delivers them.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        kestrune::registerEngineClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
        listen();
    }
    void TearDown() override {
        Kes::stage = nullptr;
        platform::Multitouch::supportsTouchEvents = false;
    }
    // Replaces the stage, so it also serves to start again in the middle of a test. Kes::stage
    // changes before enable(), which is given no stage as an argument.
    void listen() {
        stage = std::make_shared<platform::Stage>(640, 480, 0);
        Kes::stage = stage.get();
        Input::enable();
    }

    void key(const char* type, uint32_t charCode, uint32_t keyCode, bool shift = false) {
        KeyboardEvent e(type, charCode, keyCode, 0, false, false, shift);
        stage->dispatchEvent(e);
    }
    void down(uint32_t charCode, uint32_t keyCode, bool shift = false) {
        key(KeyboardEvent::KEY_DOWN, charCode, keyCode, shift);
    }
    void up(uint32_t charCode, uint32_t keyCode) { key(KeyboardEvent::KEY_UP, charCode, keyCode); }
    // A letter as the platform delivers it: its character and its code.
    void type(char letter, bool shift = false) {
        // Lower-case letters turn into the code of their capital: 'q' is 113, and 113 - 97 + 65
        // gives 81. Characters below 'a' keep their value, so '7' sends 55 and a space 32.
        auto code = static_cast<uint32_t>(letter >= 'a' ? letter - 'a' + 'A' : letter);
        // The character stays lower case even with shift held, so a capital in keyString can come
        // only from Input applying the shift flag.
        down(static_cast<uint32_t>(letter), code, shift);
        up(static_cast<uint32_t>(letter), code);
    }
    void send(platform::Event&& e) { stage->dispatchEvent(e); }

    std::shared_ptr<platform::Stage> stage;
};

// The expected code depends on the character as well as the key code: key code 64 gives 45 without
// a character and 96 with character 48. The 51 rows above the unchanged ones match the 51 entries
// that the size check counts, so a new entry needs a row and a new count. A code of -1 stands for
// a key that Input drops.
TEST_F(InputTest, CorrectionTableRewritesThePlatformsOddCodes) {
    struct Row {
        uint32_t charCode, keyCode;
        int32_t code;
    };
    // clang-format off
    const Row rows[] = {
        {0, 64, 45}, {0, 65, 35}, {0, 66, 40}, {0, 67, 34}, {0, 68, 37}, {0, 69, -1}, {0, 70, 39},
        {0, 71, 36}, {0, 72, 38}, {0, 73, 33}, {0, 266, 46}, {123, 222, 219}, {125, 187, 221},
        {126, 233, 192},
        {0, 80, 112}, {0, 81, 113}, {0, 82, 114}, {0, 83, 115}, {0, 84, 116}, {0, 85, 117},
        {0, 86, 118}, {0, 87, 119}, {0, 88, 120}, {0, 89, 121}, {0, 90, 122},
        {48, 224, 48}, {49, 38, 49}, {50, 233, 50}, {51, 34, 51}, {52, 222, 52}, {53, 40, 53},
        {54, 189, 54}, {55, 232, 55}, {56, 95, 56}, {57, 231, 57},
        {48, 64, 96}, {49, 65, 97}, {50, 66, 98}, {51, 67, 99}, {52, 68, 100}, {53, 69, 101},
        {54, 70, 102}, {55, 71, 103}, {56, 72, 104}, {57, 73, 105},
        {42, 268, 106}, {43, 270, 107}, {45, 269, 109}, {46, 266, 110}, {44, 266, 110}, {47, 267, 111},
        // Not in the table: the code passes unchanged.
        {'q', 81, 81}, {'d', 68, 68}, {' ', 32, 32}, {0, 37, 37}, {0, 16, 16}, {0, 192, 192},
    };
    // clang-format on
    EXPECT_EQ(Input::_nativeCorrection.size(), 51u);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.charCode) + "_" + std::to_string(r.keyCode));
        // A value that no row expects, so that a dropped key shows as lastKey left alone and not
        // as the code of the row before.
        Input::lastKey = 12345;
        down(r.charCode, r.keyCode);
        if (r.code == -1) {
            EXPECT_EQ(Input::lastKey, 12345);  // dropped by both listeners
            EXPECT_FALSE(Input::pressed(Key::ANY));
            up(r.charCode, r.keyCode);
            EXPECT_FALSE(Input::released(Key::ANY));
        } else {
            EXPECT_EQ(Input::lastKey, r.code);
            EXPECT_TRUE(Input::check(r.code));
            EXPECT_TRUE(Input::pressed(r.code));
            up(r.charCode, r.keyCode);
            EXPECT_TRUE(Input::released(r.code));
            EXPECT_FALSE(Input::check(r.code));
        }
        // Ends the frame, since a press or release left from this row would make the Key::ANY
        // checks of a dropped row fail.
        Input::update();
    }
}

// Plays each string of events in one frame and reads Input before and after the update. check()
// follows the last event, while pressed() and released() remember that an event of their kind
// happened: after "du" the key is up, yet both are true. "dud" adds two press entries because the
// key went up in between, "dd" only one.
TEST_F(InputTest, PressedAndReleasedLastExactlyOneFrame) {
    struct Case {
        const char* events;             // d: key-down, u: key-up of Q, between two updates
        bool check, pressed, released;  // in the frame after the events
        bool checkNext;                 // after the next update
        int32_t pressEntries;
    };
    const Case cases[] = {
        {"d", true, true, false, true, 1},    {"du", false, true, true, false, 1},
        {"dud", true, true, true, true, 2},   {"dd", true, true, false, true, 1},  // auto-repeat adds nothing
        {"u", false, false, false, false, 0},  // up without down is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        for (const char* ev = c.events; *ev; ++ev) {
            if (*ev == 'd') down('q', Key::Q);
            if (*ev == 'u') up('q', Key::Q);
        }
        EXPECT_EQ(Input::check(Key::Q), c.check);
        EXPECT_EQ(Input::pressed(Key::Q), c.pressed);
        EXPECT_EQ(Input::released(Key::Q), c.released);
        EXPECT_EQ(Input::check(Key::ANY), c.check);
        EXPECT_EQ(Input::pressed(Key::ANY), c.pressed);
        EXPECT_EQ(Input::released(Key::ANY), c.released);
        EXPECT_EQ(Input::_pressNum, c.pressEntries);
        EXPECT_FALSE(Input::check(Key::D));

        Input::update();
        EXPECT_EQ(Input::check(Key::Q), c.checkNext);
        EXPECT_FALSE(Input::pressed(Key::Q));
        EXPECT_FALSE(Input::released(Key::Q));
        EXPECT_FALSE(Input::pressed(Key::ANY));
        EXPECT_FALSE(Input::released(Key::ANY));
        EXPECT_EQ(Input::_keyNum, c.checkNext ? 1 : 0);

        up('q', Key::Q);
        // Clears the release just sent, so the next case starts clean. The two entries checked
        // after the loop come from "dud", the only case with two presses in one frame.
        Input::update();
    }
    // The arrays keep their length; used entries go back to -1.
    EXPECT_EQ(Input::_press, (std::vector<int32_t>{-1, -1}));
}

TEST_F(InputTest, TypedText) {
    for (int i = 0; i < 150; ++i) type(static_cast<char>('a' + i % 26));
    std::string expected;
    // 150 - 101 is 49, so the expected text runs from 'x' (49 % 26 = 23) to 't' (149 % 26 = 19)
    // and is 101 characters long.
    for (int i = 150 - 101; i < 150; ++i) expected += static_cast<char>('a' + i % 26);
    EXPECT_EQ(Input::keyString, expected);  // one past the limit, the oldest dropped

    Input::keyString.clear();
    down(0, Key::BACKSPACE);
    EXPECT_EQ(Input::keyString, "");
    type('a', true);
    type('7');
    type(' ');
    down(0, Key::LEFT);
    down('b', Key::B);
    down('b', Key::B);  // a repeat types again
    EXPECT_EQ(Input::keyString, "A7 bb");
    EXPECT_EQ(Input::lastKey, Key::B);
    // Backspace was never released after its first key-down, and still this one removes a
    // character: editing the text does not depend on a fresh press.
    down(0, Key::BACKSPACE);
    EXPECT_EQ(Input::keyString, "A7 b");

    down(0, Key::CAPS_LOCK);  // held: flips the case that shift gives
    type('c');
    type('d', true);
    EXPECT_EQ(Input::keyString, "A7 bCd");
}

// A name is true as soon as one key of its group fits: W alone sets off "jump", though SPACE is
// up. Key::ANY works inside a group as it does on its own, and an undefined name gives false.
TEST_F(InputTest, NamedInputsTestTheirGroup) {
    Input::define("jump", {Key::SPACE, Key::W});
    Input::define("anything", {Key::ANY});
    EXPECT_FALSE(Input::check("jump"));
    EXPECT_FALSE(Input::check("anything"));
    down('w', Key::W);
    EXPECT_TRUE(Input::check("jump"));
    EXPECT_TRUE(Input::pressed("jump"));
    EXPECT_TRUE(Input::check("anything"));
    EXPECT_TRUE(Input::pressed("anything"));
    EXPECT_FALSE(Input::released("jump"));
    EXPECT_FALSE(Input::check("never defined"));
    Input::update();
    up('w', Key::W);
    EXPECT_TRUE(Input::released("jump"));
    EXPECT_TRUE(Input::released("anything"));
    EXPECT_FALSE(Input::check("jump"));

    Input::define("jump", {Key::UP});  // replaces the group
    down('w', Key::W);
    EXPECT_FALSE(Input::check("jump"));
    down(0, Key::UP);
    EXPECT_TRUE(Input::check("jump"));
}

TEST_F(InputTest, MouseButtons) {
    // Holds the event types of one button and pointers to Input's static flags for it, so that one
    // loop can take the three buttons through the same steps.
    struct Button {
        const char* downType;
        const char* upType;
        bool *isDown, *isUp, *pressed, *released;
    };
    const Button buttons[] = {
        {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, &Input::mouseDown, &Input::mouseUp,
         &Input::mousePressed, &Input::mouseReleased},
        {MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP, &Input::rightMouseDown,
         &Input::rightMouseUp, &Input::rightMousePressed, &Input::rightMouseReleased},
        {MouseEvent::MIDDLE_MOUSE_DOWN, MouseEvent::MIDDLE_MOUSE_UP, &Input::middleMouseDown,
         &Input::middleMouseUp, &Input::middleMousePressed, &Input::middleMouseReleased},
    };
    auto flags = [](const Button& b) {
        return std::vector<bool>{*b.isDown, *b.isUp, *b.pressed, *b.released};
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.downType);
        EXPECT_EQ(flags(b),
                  (std::vector<bool>{false, false, false, false}));  // up is false before any release
        send(MouseEvent(b.downType));
        EXPECT_EQ(flags(b), (std::vector<bool>{true, false, true, false}));
        Input::update();
        send(MouseEvent(b.downType));  // a second down without an up changes nothing
        EXPECT_EQ(flags(b), (std::vector<bool>{true, false, false, false}));
        send(MouseEvent(b.upType));
        EXPECT_EQ(flags(b), (std::vector<bool>{false, true, false, true}));
        // The update clears released but leaves up set: the first marks a single frame, the second
        // a state that lasts.
        Input::update();
        EXPECT_EQ(flags(b), (std::vector<bool>{false, true, false, false}));
    }
}

// The delta is replaced, not summed: 3 and then -2 read as -2, not 1. An update does not clear it,
// but reading does, so a second read in a row gives 0.
TEST_F(InputTest, WheelDeltaWaitsToBeRead) {
    EXPECT_EQ(Input::get_mouseWheelDelta(), 0);
    send(MouseEvent(MouseEvent::MOUSE_WHEEL, 0, 0, 3));
    send(MouseEvent(MouseEvent::MOUSE_WHEEL, 0, 0, -2));  // the newer one replaces it
    Input::update();
    EXPECT_TRUE(Input::mouseWheel);
    EXPECT_EQ(Input::get_mouseWheelDelta(), -2);
    EXPECT_EQ(Input::get_mouseWheelDelta(), 0);
}

// The listener at priority 3 still sees Q up and the one at priority 1 sees it down, so Input must
// run between them.
TEST_F(InputTest, ListensOnceAtPriorityTwo) {
    Input::initStatics();
    stage = std::make_shared<platform::Stage>(640, 480, 0);
    Kes::stage = stage.get();
    // Registered before Input: only the priority decides which runs first.
    std::vector<bool> seen;
    for (int32_t priority : {3, 1}) {
        stage->addEventListener(
            KeyboardEvent::KEY_DOWN, [&](platform::Event&) { seen.push_back(Input::check(Key::Q)); }, false,
            priority);
    }
    Input::enable();
    Input::enable();
    down('q', Key::Q);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(Input::_pressNum, 1);
}

// The flash coordinates subtract the screen's position from the stage's and drop the fraction:
// 101.7 with x at 1 gives 100, 20.2 with y at -10 gives 30. The plain getters hand on the screen's
// own answer, negative values included.
TEST_F(InputTest, MousePositionComesThroughTheScreen) {
    auto screen = std::make_shared<FixedMouseScreen>();
    screen->x = 1;
    screen->y = -10;
    Kes::screen = screen;
    stage->setMousePosition(101.7, 20.2);
    EXPECT_EQ(Input::get_mouseX(), 33);
    EXPECT_EQ(Input::get_mouseY(), -4);
    EXPECT_EQ(Input::get_mouseFlashX(), 100);
    EXPECT_EQ(Input::get_mouseFlashY(), 30);
}

TEST_F(InputTest, JoystickEventsFillTheirDevice) {
    using platform::JoystickEvent;
    // One second an update, so the three updates below make up the three seconds after which a
    // joystick no longer counts.
    Kes::elapsed = 1;
    send(JoystickEvent(JoystickEvent::BUTTON_DOWN, 2, 5));
    send(JoystickEvent(JoystickEvent::BUTTON_UP, 2, 5));
    // Ball and hat values nearer to zero than 0.15 are stored as 0, so 0.1 and 0.149 vanish while
    // -0.5 and -1 stay.
    send(JoystickEvent(JoystickEvent::BALL_MOVE, 2, 0, 0.1, -0.5));
    send(JoystickEvent(JoystickEvent::HAT_MOVE, 2, 0, -1, 0.149));
    JoystickEvent axis(JoystickEvent::AXIS_MOVE, 2);
    axis.axis = {0.1, -1};
    send(std::move(axis));
    auto j = Input::joystick(2);
    EXPECT_EQ(j->buttons[5], JoyButtonState::BUTTON_RELEASED);  // the later event wins
    EXPECT_EQ(j->ball.x, 0);
    EXPECT_EQ(j->ball.y, -0.5);
    EXPECT_EQ(j->hat.x, -1);
    EXPECT_EQ(j->hat.y, 0);
    EXPECT_EQ(j->axis, (std::vector<double>{0.1, -1}));  // axes keep small values
    EXPECT_EQ(Input::get_joysticks(), 1);
    Input::update();
    EXPECT_EQ(j->buttons[5], JoyButtonState::BUTTON_OFF);
    Input::update();
    Input::update();
    EXPECT_EQ(Input::get_joysticks(), 0);  // three seconds without a word
}

TEST_F(InputTest, TouchesInLogicalPixels) {
    using platform::TouchEvent;
    kestrune::utils::Input::initStatics();
    // Has to be true before listen() enables Input. The assertion after it stops the test if touch
    // was not taken up, as at() would throw for a missing touch.
    platform::Multitouch::supportsTouchEvents = true;
    listen();
    ASSERT_TRUE(Input::multiTouchSupported);
    auto screen = std::make_shared<kestrune::Screen>();
    screen->set_scaleX(2);
    screen->set_scaleY(4);
    Kes::screen = screen;
    Kes::elapsed = 0.25;

    send(TouchEvent(TouchEvent::TOUCH_BEGIN, 7, 20, 40));
    // The second begin takes over the position, 30 / 2 = 15, but id 7 keeps its single place in
    // the order.
    send(TouchEvent(TouchEvent::TOUCH_BEGIN, 7, 30, 40));  // began again without an end
    send(TouchEvent(TouchEvent::TOUCH_BEGIN, 9, 0, 0));
    send(TouchEvent(TouchEvent::TOUCH_MOVE, 9, 8, 8));
    send(TouchEvent(TouchEvent::TOUCH_MOVE, 4, 8, 8));  // unknown id: ignored
    EXPECT_EQ(Input::get_touchOrder(), (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(Input::get_touches().at(7)->x, 15);
    EXPECT_EQ(Input::get_touches().at(7)->y, 10);
    EXPECT_EQ(Input::get_touches().at(9)->x, 4);
    EXPECT_TRUE(Input::get_touches().at(9)->get_pressed());

    send(TouchEvent(TouchEvent::TOUCH_END, 7));
    Input::update();
    EXPECT_EQ(Input::get_touchOrder(), (std::vector<int32_t>{9}));
    EXPECT_EQ(Input::get_touches().count(7), 0u);
    EXPECT_EQ(Input::get_touches().at(9)->time, 0.25);
}

}  // namespace
