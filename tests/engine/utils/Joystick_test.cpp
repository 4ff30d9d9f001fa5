#include "kestrune/engine/utils/Joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/platform/events/JoystickEvent.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "support/HeadlessStage.h"

namespace {

using kestrune::Kes;
using kestrune::utils::Input;
using kestrune::utils::JoyButtonState;
using kestrune::utils::Joystick;
using platform::JoystickEvent;

// Joystick events dispatched on a headless stage that Input listens on.
class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        kestrune::registerEngineClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
        Kes::stage = headless.stage.get();
        Input::enable();
        Kes::elapsed = 0.25;
    }
    void TearDown() override { Kes::stage = nullptr; }

    void send(const char* type, int32_t device, int32_t id = 0) {
        JoystickEvent e(type, device, id);
        headless.stage->dispatchEvent(e);
    }
    // 'd' button down, 'u' button up, '|' one frame's update.
    void play(const std::string& script, int32_t device, int32_t button) {
        // A script runs left to right, so "d|u" is a press, one update and a release in the next
        // frame, with no update after the release.
        for (char c : script) {
            if (c == 'd') send(JoystickEvent::BUTTON_DOWN, device, button);
            if (c == 'u') send(JoystickEvent::BUTTON_UP, device, button);
            if (c == '|') Input::update();
        }
    }

    testing_support::HeadlessStage headless;
};

// Each row gets its own device, so no state carries over from the row before. PRESSED and RELEASED
// last until the next update, which turns them into ON and OFF. A button without events has no
// entry, while one that went OFF keeps its entry.
TEST_F(JoystickTest, ButtonStatesThroughDownUpAndUpdates) {
    struct Row {
        const char* script;
        bool stored;
        JoyButtonState state;
        bool pressed, released, check;
    };
    const Row rows[] = {
        {"", false, JoyButtonState::BUTTON_OFF, false, false, false},
        {"d", true, JoyButtonState::BUTTON_PRESSED, true, false, true},
        {"d|", true, JoyButtonState::BUTTON_ON, false, false, true},
        {"d||", true, JoyButtonState::BUTTON_ON, false, false, true},
        {"d|u", true, JoyButtonState::BUTTON_RELEASED, false, true, false},
        {"d|u|", true, JoyButtonState::BUTTON_OFF, false, false, false},
        {"du", true, JoyButtonState::BUTTON_RELEASED, false, true, false},  // the later event stands
        {"du|", true, JoyButtonState::BUTTON_OFF, false, false, false},
        {"ud", true, JoyButtonState::BUTTON_PRESSED, true, false, true},
        {"d|u|d", true, JoyButtonState::BUTTON_PRESSED, true, false, true},
    };
    int32_t device = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.script);
        play(r.script, device, 4);
        const Joystick& j = *Input::joystick(device++);
        ASSERT_EQ(j.buttons.count(4), r.stored ? 1u : 0u);
        if (r.stored) {
            EXPECT_EQ(j.buttons.at(4), r.state);
        }
        EXPECT_EQ(j.pressed(4), r.pressed);
        EXPECT_EQ(j.released(4), r.released);
        EXPECT_EQ(j.check(4), r.check);
        // With one button stored, asking about any button gives the same answers.
        EXPECT_EQ(j.pressed(), r.pressed);
        EXPECT_EQ(j.released(), r.released);
        EXPECT_EQ(j.check(), r.check);
        EXPECT_FALSE(j.check(5));
    }
}

TEST_F(JoystickTest, WithoutAButtonAnyStoredButtonCounts) {
    play("d|", 0, 1);
    // Button 1 is held and button 2 just released, so check() is true through the one and
    // released() through the other. The update inside this script has already turned button 2's
    // press into ON, which leaves no press to find.
    play("d|u", 0, 2);
    const Joystick& j = *Input::joystick(0);
    EXPECT_TRUE(j.check());
    EXPECT_TRUE(j.released());
    EXPECT_FALSE(j.pressed());
    EXPECT_FALSE(j.check(2));
}

// 0.15 itself lies outside the dead zone: -0.15 reads unchanged, -0.1499 reads 0. An index below
// zero or past the last of the six values reads 0 as well, also on a joystick without axes.
TEST_F(JoystickTest, AxesReadZeroInsideTheDeadZoneAndPastTheirEnd) {
    JoystickEvent e(JoystickEvent::AXIS_MOVE, 3);
    e.axis = {0.1, -0.15, 0.15, -0.1499, 0.9, -1};
    headless.stage->dispatchEvent(e);
    const Joystick& j = *Input::joystick(3);
    ASSERT_EQ(j.axis, e.axis);  // stored unchanged: the dead zone applies when reading
    struct Row {
        int32_t a;
        double value;
    };
    const Row rows[] = {{0, 0},  {1, -0.15}, {2, 0.15}, {3, 0},      {4, 0.9},
                        {5, -1}, {6, 0},     {-1, 0},   {1 << 30, 0}};
    for (const Row& r : rows) EXPECT_EQ(j.getAxis(r.a), r.value) << "axis " << r.a;
    EXPECT_EQ(Joystick().getAxis(0), 0);
}

// Unlike the axes, ball and hat have the dead zone applied when the event is stored, so their
// fields already hold 0.
TEST_F(JoystickTest, BallAndHatKeepTheDeadZoneBound) {
    JoystickEvent ball(JoystickEvent::BALL_MOVE, 0, 0, 0.15, -0.15);
    headless.stage->dispatchEvent(ball);
    JoystickEvent hat(JoystickEvent::HAT_MOVE, 0, 0, -0.1499, 1);
    headless.stage->dispatchEvent(hat);
    const Joystick& j = *Input::joystick(0);
    EXPECT_EQ(j.ball.x, 0.15);
    EXPECT_EQ(j.ball.y, -0.15);
    EXPECT_EQ(j.hat.x, 0);
    EXPECT_EQ(j.hat.y, 1);
}

TEST_F(JoystickTest, SilentForThreeSecondsCountsAsDisconnected) {
    send(JoystickEvent::BUTTON_DOWN, 0, 1);
    send(JoystickEvent::HAT_MOVE, 1);
    EXPECT_EQ(Input::get_joysticks(), 2);
    // Eleven updates of 0.25 s make 2.75 s, one update short of the limit. Device 1 speaks after
    // the sixth, so at the twelfth it has been silent for only 1.5 s.
    for (int frame = 1; frame <= 11; ++frame) {
        Input::update();
        if (frame == 6) send(JoystickEvent::AXIS_MOVE, 1);  // restarts device 1's three seconds
    }
    // 2.75 s after its last event device 0 is still there.
    EXPECT_TRUE(Input::joystick(0)->get_connected());
    Input::update();
    EXPECT_FALSE(Input::joystick(0)->get_connected());
    EXPECT_TRUE(Input::joystick(1)->get_connected());
    EXPECT_EQ(Input::get_joysticks(), 1);
    EXPECT_TRUE(Input::joystick(0)->check(1));  // a held button stays held while silent

    send(JoystickEvent::BUTTON_UP, 0, 1);
    EXPECT_EQ(Input::get_joysticks(), 2);
    EXPECT_DOUBLE_EQ(Input::joystick(0)->_timeout, 3);
    // The setter returns the value it was given, and the count of joysticks drops from 2 to 1
    // without an update.
    EXPECT_FALSE(Input::joystick(0)->set_connected(false));
    EXPECT_EQ(Input::get_joysticks(), 1);
}

}  // namespace
