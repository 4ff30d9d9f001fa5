/*
 * Feeds touch events and update ticks into the touch input and checks what each touch keeps: its
 * start, scene position, running time and release. Events change a touch at once, while ageing and
 * removal wait for the next update, so the order of send and Input::update matters in these tests.
 */
#include "kestrune/engine/utils/Touch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/platform/events/TouchEvent.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/ui/Multitouch.h"
#include "support/TouchFixture.h"

namespace {

using kestrune::Kes;
using kestrune::utils::Input;
using kestrune::utils::Touch;
using platform::TouchEvent;

class TouchTest : public testing_support::TouchFixture {
protected:
    void SetUp() override { startTouches(0.125); }
};

TEST_F(TouchTest, KeepsItsStartAndCountsItsTimeFromZero) {
    Kes::camera = std::make_shared<platform::Point>(100, -50);
    Touch t(3, 4, 9);
    EXPECT_TRUE(t.get_pressed());
    // Scene coordinates add the camera to the touch position: 3 + 100 = 103 and 4 - 50 = -46.
    EXPECT_EQ(t.get_sceneX(), 103);
    EXPECT_EQ(t.get_sceneY(), -46);
    t.x = 10;
    t.update();
    t.update();
    // Two updates of 0.125 each. Both numbers are exact in binary, so no tolerance is needed.
    EXPECT_EQ(t.time, 0.25);
    EXPECT_FALSE(t.get_pressed());
    EXPECT_EQ(t.startX, 3);
    EXPECT_EQ(t.startY, 4);
    EXPECT_EQ(t.get_sceneX(), 110);
}

TEST_F(TouchTest, EndedTouchesLeaveAfterTheUpdateThatSawThem) {
    send(TouchEvent::TOUCH_BEGIN, 5, 1, 1);
    send(TouchEvent::TOUCH_BEGIN, 2, 2, 2);
    send(TouchEvent::TOUCH_BEGIN, 8, 3, 3);
    // The map goes by id, the order by beginning.
    std::vector<int32_t> visited;
    Input::touchPoints([&](Touch& t) { visited.push_back(t.id); });
    EXPECT_EQ(visited, (std::vector<int32_t>{2, 5, 8}));
    EXPECT_EQ(Input::get_touchOrder(), (std::vector<int32_t>{5, 2, 8}));

    Input::update();
    send(TouchEvent::TOUCH_END, 2);
    send(TouchEvent::TOUCH_BEGIN, 4, 0, 0);
    send(TouchEvent::TOUCH_END, 4);  // began and ended between two updates
    EXPECT_TRUE(Input::get_touches().at(2)->released);
    Input::update();
    // Id 4 began and ended with no update in between, yet this one update removes it along with id
    // 2.
    EXPECT_EQ(Input::get_touchOrder(), (std::vector<int32_t>{5, 8}));
    EXPECT_EQ(Input::get_touches().size(), 2u);
    EXPECT_EQ(Input::get_touches().at(5)->time, 0.25);
}

TEST_F(TouchTest, NonFiniteCoordinatesAreStoredWithoutHarm) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    send(TouchEvent::TOUCH_BEGIN, 1, nan, inf);
    send(TouchEvent::TOUCH_MOVE, 1, -inf, nan);
    Input::update();
    send(TouchEvent::TOUCH_END, 1, nan, nan);
    // The end event carried NaN, yet x still holds the infinity from the move: ending a touch does
    // not overwrite it.
    EXPECT_TRUE(std::isinf(Input::get_touches().at(1)->x));
    Input::update();
    EXPECT_TRUE(Input::get_touches().empty());
}

}  // namespace
