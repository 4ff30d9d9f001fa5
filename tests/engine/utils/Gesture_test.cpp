/*
 * Drives the gesture recogniser with synthetic touch events and checks which gestures begin, last
 * and end. Events are only queued up as touches until the next step, which runs Input::update for
 * one frame; the recogniser moves on in that same call, so tests count steps to hit exact times.
 * Gesture keeps its mode, its records and its double-tap window in statics, and tests that loop
 * over rows therefore call initStatics and enable again for every row.
 */
#include "kestrune/engine/utils/Gesture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/platform/events/TouchEvent.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/ui/Multitouch.h"
#include "support/TouchFixture.h"

namespace {

using kestrune::Kes;
using kestrune::utils::Gesture;
using kestrune::utils::GestureMode;
using kestrune::utils::GestureType;
using kestrune::utils::Input;
using platform::TouchEvent;

constexpr double kFrame = 1.0 / 64;  // exact in binary, so the time thresholds fall on a frame

// Touch events on a headless stage that Input listens on, with the recogniser enabled; each
// step is one frame's Input.update.
class GestureTest : public testing_support::TouchFixture {
protected:
    void SetUp() override {
        startTouches(kFrame);
        Gesture::enable();
    }

    void begin(int32_t id, double x, double y) { send(TouchEvent::TOUCH_BEGIN, id, x, y); }
    void move(int32_t id, double x, double y) { send(TouchEvent::TOUCH_MOVE, id, x, y); }
    // The lift is sent at (0, 0) whatever the finger's place. Taps are still reported where the
    // finger went down, so the lift position plays no part.
    void end(int32_t id) { send(TouchEvent::TOUCH_END, id, 0, 0); }
    // Kes::elapsed sets how much time each of these frames counts for; it is kFrame unless a test
    // changes it.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) Input::update();
    }
    // A still finger held for the given frames, then lifted; returns after the lifting frame.
    void tap(double x, double y, int heldFrames = 1) {
        // Takes heldFrames + 1 steps in all, because the lift needs a frame of its own. Any count
        // of frames between two taps has to include them.
        begin(1, x, y);
        step(heldFrames);
        end(1);
        step();
    }
    // Which gestures began in the last step, as a text of kinds ("1" a tap, "35" ...).
    static std::string began() {
        std::string kinds;
        for (auto& [type, g] : Gesture::gestures) {
            // The pressed flag lasts for one step, so gestures still running or just released are
            // left out. Records stay in the map after they end, which is why presence alone would
            // not do.
            if (g->pressed) kinds += std::to_string(type);
        }
        return kinds;
    }
};

TEST_F(GestureTest, ATapBeginsAndEndsInOneStepThenResets) {
    // 19 held frames and the lifting frame make 20/64 = 0.3125 s, well short of a long press.
    tap(40, 30, 19);  // about 0.3 s
    EXPECT_EQ(Gesture::mode, GestureMode::READY);
    EXPECT_EQ(began(), "1");
    EXPECT_TRUE(Gesture::released(Gesture::TAP));
    ASSERT_NE(Gesture::get(Gesture::TAP), nullptr);
    EXPECT_EQ(Gesture::get(Gesture::TAP)->x, 40);
    EXPECT_EQ(Gesture::get(Gesture::TAP)->y, 30);
    // A single tap sets the double-tap window to its full value of 1.
    EXPECT_EQ(Gesture::_lastTap, 1);
    EXPECT_TRUE(Input::get_touches().empty());

    step();
    EXPECT_FALSE(Gesture::pressed(Gesture::TAP));
    EXPECT_TRUE(Gesture::released(Gesture::TAP));
    EXPECT_NE(Gesture::get(Gesture::TAP), nullptr);  // ended, but still active until reset
    // An ended gesture stays active for one more step, so that callers can see its release, and is
    // cleared in the step after that.
    step();
    EXPECT_FALSE(Gesture::check(Gesture::TAP));
    EXPECT_EQ(Gesture::get(Gesture::TAP), nullptr);
}

TEST_F(GestureTest, ASecondTapInsideTheWindowIsADoubleTap) {
    // The window falls by 1/32 a frame: the second lift k frames after the first is a double
    // tap while 1 - k/32 is still above 0.
    struct Row {
        int framesBetweenLifts;
        int32_t kind;
    };
    const Row rows[] = {
        {2, Gesture::DOUBLE_TAP}, {31, Gesture::DOUBLE_TAP}, {32, Gesture::TAP}, {40, Gesture::TAP}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.framesBetweenLifts);
        Gesture::initStatics();
        Gesture::enable();
        tap(10, 10);
        // The second tap itself takes two steps, one held and one for the lift, so those are taken
        // off the wanted distance. With 31 frames 1/32 of the window is left; with 32 it is
        // exactly 0, which is too late.
        step(r.framesBetweenLifts - 2);
        tap(12, 11);
        EXPECT_EQ(began(), std::to_string(r.kind));
        ASSERT_NE(Gesture::get(r.kind), nullptr);
        EXPECT_EQ(Gesture::get(r.kind)->x, 12);
        step(3);
    }
}

// The third lift comes 7 frames after the first, so the window opened by the first tap still has
// 25/32 left. Had the double tap opened a new one, _lastTap would have gone back to 1.
TEST_F(GestureTest, ADoubleTapDoesNotReopenTheWindow) {
    tap(0, 0);
    tap(0, 0);
    EXPECT_EQ(began(), "2");
    // Lets the first double tap finish, so that the next one counts as newly begun.
    step(3);
    tap(0, 0);
    EXPECT_EQ(began(), "2");  // a quick third tap is another double tap
    EXPECT_LT(Gesture::_lastTap, 1);
}

TEST_F(GestureTest, AStillTouchBecomesALongPressAtHalfASecond) {
    begin(1, 5, 6);
    step(31);
    EXPECT_FALSE(Gesture::check(Gesture::LONG_PRESS));
    EXPECT_EQ(Gesture::mode, GestureMode::SINGLE_TOUCH);
    step();  // held 32/64 s
    EXPECT_EQ(began(), "3");
    ASSERT_NE(Gesture::get(Gesture::LONG_PRESS), nullptr);
    EXPECT_EQ(Gesture::get(Gesture::LONG_PRESS)->x, 5);
    step(10);
    EXPECT_TRUE(Gesture::check(Gesture::LONG_PRESS));
    EXPECT_FALSE(Gesture::pressed(Gesture::LONG_PRESS));
    end(1);
    step();
    EXPECT_EQ(began(), "");  // no tap
    EXPECT_TRUE(Gesture::released(Gesture::LONG_PRESS));
    // No TAP record was even created, so no tap can have happened in an earlier step either.
    EXPECT_EQ(Gesture::gestures.count(Gesture::TAP), 0u);
}

TEST_F(GestureTest, LiftedJustBeforeOrAtTheLongPressTime) {
    // The lifting frame adds its time before the recogniser reads it.
    struct Row {
        int heldFrames;
        std::string kinds;
    };
    // 30 held frames plus the lift are 31/64 s, still a tap; 31 plus the lift reach 32/64 s, and
    // the long press wins although the finger is already up.
    const Row rows[] = {{30, "1"}, {31, "3"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.heldFrames);
        Gesture::initStatics();
        Gesture::enable();
        tap(0, 0, r.heldFrames);
        EXPECT_EQ(began(), r.kinds);
    }
}

TEST_F(GestureTest, MovingPastTheDeadZoneMakesAMove) {
    struct Row {
        double dx, dy;
        bool moves;
    };
    // The dead zone is a circle of radius 5 that includes its edge: (3, 4) is exactly 5 away and
    // stays a touch, while (4, 4), about 5.66 away, moves.
    const Row rows[] = {{5, 0, false},    {3, 4, false}, {0, -5, false},
                        {5.001, 0, true}, {-6, 0, true}, {4, 4, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.dx << "," << r.dy);
        Gesture::initStatics();
        Gesture::enable();
        begin(1, 100, 200);
        step();
        move(1, 100 + r.dx, 200 + r.dy);
        step();
        EXPECT_EQ(Gesture::mode, r.moves ? GestureMode::SINGLE_MOVE : GestureMode::SINGLE_TOUCH);
        // The mode changes one step before the MOVE gesture itself starts, hence the extra step.
        step();
        EXPECT_EQ(Gesture::check(Gesture::MOVE), r.moves);
        end(1);
        step();
        EXPECT_EQ(Gesture::mode, GestureMode::READY);
        EXPECT_EQ(began(), r.moves ? "" : "1");
    }
}

TEST_F(GestureTest, AMoveFollowsTheFingerFromItsStart) {
    begin(1, 10, 20);
    step();
    move(1, 16, 20);
    step(3);  // leaves the dead zone, starts the move, ends its first frame
    move(1, 28, 44);
    // One long frame gives round numbers. The path (18, 24) is 30 long, and the time is 0.5
    // because the move's first update only ended its began flag, so the velocity is 60.
    Kes::elapsed = 0.5;
    step();
    auto m = Gesture::get(Gesture::MOVE);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->x, 10);
    EXPECT_EQ(m->y, 20);
    EXPECT_EQ(m->x2, 28);
    EXPECT_EQ(m->y2, 44);
    EXPECT_EQ(m->magnitude, 30);
    EXPECT_EQ(m->time, 0.5);
    EXPECT_EQ(m->get_velocity(), 60);
    Kes::elapsed = kFrame;

    begin(2, 70, 80);  // a second finger during a move
    step();
    ASSERT_NE(Gesture::get(Gesture::TWO_FINGER_TAP), nullptr);
    // During a move the gesture is placed at the second finger itself, not between the two, and
    // ending it leaves the move running.
    EXPECT_EQ(Gesture::get(Gesture::TWO_FINGER_TAP)->x, 70);
    end(2);
    step();
    EXPECT_TRUE(Gesture::released(Gesture::TWO_FINGER_TAP));
    EXPECT_TRUE(Gesture::check(Gesture::MOVE));
    end(1);
    step();
    EXPECT_TRUE(Gesture::released(Gesture::MOVE));
    EXPECT_EQ(Gesture::mode, GestureMode::READY);
}

TEST_F(GestureTest, TwoFingersSpreadingPastTheDeadZonePinch) {
    struct Row {
        double left, right;  // how far each finger moves outwards
        bool pinches;
        double magnitude;
    };
    // Both fingers have to go more than 5 from their starts; 5 and 50 is not enough. The magnitude
    // is the starting distance over the present one, so spreading makes it smaller: 100 / 200 =
    // 0.5 for the first row and 100 / 112 for the second.
    const Row rows[] = {{50, 50, true, 0.5}, {6, 6, true, 100.0 / 112}, {5, 50, false, 0}, {50, 5, false, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.right);
        Gesture::initStatics();
        Gesture::enable();
        begin(1, 100, 100);
        begin(2, 200, 100);
        step();
        EXPECT_EQ(Gesture::mode, GestureMode::MULTI_TOUCH);
        move(1, 100 - r.left, 100);
        move(2, 200 + r.right, 100);
        step();
        EXPECT_EQ(Gesture::check(Gesture::PINCH), r.pinches);
        if (r.pinches) {
            auto p = Gesture::get(Gesture::PINCH);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->x, 150);
            EXPECT_EQ(p->y, 100);
            EXPECT_DOUBLE_EQ(p->magnitude, r.magnitude);
        }
        end(1);
        end(2);
        step();
        EXPECT_EQ(Gesture::mode, GestureMode::READY);
        // Lifting both at once is a two-finger tap, unless they pinched.
        EXPECT_EQ(began(), r.pinches ? "" : "6");
        step(3);
    }
}

// The tap begins with the first lift and sits midway between the fingers: (10 + 30) / 2 = 20 and
// (10 + 50) / 2 = 30. The remaining finger must then start nothing new.
TEST_F(GestureTest, TwoStillFingersLiftedOneAfterTheOtherTap) {
    begin(1, 10, 10);
    begin(2, 30, 50);
    step(5);
    end(2);
    step();
    EXPECT_EQ(Gesture::mode, GestureMode::FINISHED);
    EXPECT_EQ(began(), "6");
    auto t = Gesture::get(Gesture::TWO_FINGER_TAP);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 20);
    EXPECT_EQ(t->y, 30);
    EXPECT_TRUE(t->released);
    // 40 frames are 0.625 s, long enough for a long press if the remaining finger were still being
    // followed.
    step(40);
    EXPECT_EQ(Gesture::mode, GestureMode::FINISHED);  // waits for every finger
    EXPECT_EQ(Gesture::gestures.count(Gesture::LONG_PRESS), 0u);
    end(1);
    step();
    EXPECT_EQ(Gesture::mode, GestureMode::READY);
    EXPECT_EQ(began(), "");
}

// Gestures are recognised from touches present during an update, so a begin and end between two
// steps leave no trace. The second half shows that a disabled recogniser ignores a normal tap.
TEST_F(GestureTest, TouchesThatNeverReachAStepMakeNoGesture) {
    begin(1, 0, 0);
    end(1);
    step();
    EXPECT_EQ(Gesture::mode, GestureMode::READY);
    EXPECT_TRUE(Gesture::gestures.empty());

    Gesture::disable();
    tap(0, 0);
    EXPECT_TRUE(Gesture::gestures.empty());
    EXPECT_EQ(Gesture::mode, GestureMode::READY);
}

// The second begin replaces the first touch, so the tap is reported at x = 50 and the mode never
// becomes MULTI_TOUCH. The order list must end up empty, which a doubled id could prevent.
TEST_F(GestureTest, AnIdThatBeginsTwiceIsOneFinger) {
    begin(7, 0, 0);
    step();
    begin(7, 50, 50);  // began again without an end
    step(2);
    EXPECT_EQ(Gesture::mode, GestureMode::SINGLE_TOUCH);
    end(7);
    step();
    EXPECT_EQ(began(), "1");
    ASSERT_NE(Gesture::get(Gesture::TAP), nullptr);
    EXPECT_EQ(Gesture::get(Gesture::TAP)->x, 50);
    EXPECT_TRUE(Input::get_touchOrder().empty());
}

// Comparisons with NaN are false, so distance tests can take unusual branches. Which gestures
// result is left open; the test asks only that lifting the fingers brings the recogniser back to
// READY with no touch or active gesture left.
TEST_F(GestureTest, NonFiniteCoordinatesRunThroughTheRecogniser) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    begin(1, nan, 0);
    step();
    move(1, inf, nan);
    step(40);
    begin(2, -inf, inf);
    step(2);
    move(2, nan, nan);
    step(2);
    end(1);
    step();
    end(2);
    // Covers the lifting frame and the two more that an ended gesture needs before it is cleared.
    step(3);
    EXPECT_EQ(Gesture::mode, GestureMode::READY);
    EXPECT_TRUE(Input::get_touches().empty());
    for (auto& [type, g] : Gesture::gestures) EXPECT_FALSE(g->active) << type;
}

TEST_F(GestureTest, RecordsCountTheirTimeAndMeasureTheirPath) {
    GestureType g;
    EXPECT_EQ(g.get_velocity(), 0);
    g.start(3, 4);
    g.x2 = 3 + 18;
    g.y2 = 4 + 24;
    EXPECT_EQ(g.get_distance(), 30);
    // With no time counted the velocity is 0 rather than a division by zero.
    EXPECT_EQ(g.get_velocity(), 0);  // no time yet
    g.update();                      // ends the began flag only
    EXPECT_EQ(g.time, 0);
    Kes::elapsed = 0.25;
    // Two updates of 0.25 make 0.5 s, so a path of 30 gives 60.
    g.update();
    g.update();
    EXPECT_EQ(g.get_velocity(), 60);
    EXPECT_EQ(g.get_angle(), 0);
    // release only marks the record; the next update deactivates it and sets its coordinates back
    // to 0.
    g.release();
    EXPECT_TRUE(g.active);
    g.update();
    EXPECT_FALSE(g.active);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.x2, 0);
}

}  // namespace
