/*
 * Drives event dispatch and the display tree through their public calls and checks mainly who gets
 * told, and in which order. The dispatcher tests work on a bare EventDispatcher, while the tree
 * tests share a fixture whose stage is the root that sprites are attached to. Listeners write into
 * captured locals that are read right after the dispatching call returns, so delivery has to be
 * synchronous. The last test swaps the static clock source and then takes its replacement out
 * again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/events/EventDispatcher.h"

using platform::Event;
using platform::EventDispatcher;
using platform::Sprite;
using platform::Stage;

namespace {

TEST(EventDispatcher, PriorityThenRegistrationOrder) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<int> order;
    d->addEventListener("x", [&](Event&) { order.push_back(1); });
    // The trailing 5 outranks the priority that the shorter calls get by default, so 2 and 4 run
    // before 1 and keep their own order.
    d->addEventListener(
        "x", [&](Event&) { order.push_back(2); }, false, 5);
    d->addEventListener("x", [&](Event&) { order.push_back(3); });
    d->addEventListener(
        "x", [&](Event&) { order.push_back(4); }, false, 5);
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
    EXPECT_EQ(e.target, d.get());
}

TEST(EventDispatcher, RemovalDuringDispatchIsSafe) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<int> order;
    // Both ids exist before the first listener because it captures them by reference; second gets
    // its value after that lambda is made but before dispatch reads it.
    platform::ListenerId second = 0, self = 0;
    self = d->addEventListener("x", [&](Event&) {
        order.push_back(1);
        d->removeEventListener("x", self);                              // itself
        d->removeEventListener("x", second);                            // the next one
        d->addEventListener("x", [&](Event&) { order.push_back(9); });  // waits for the next dispatch
    });
    second = d->addEventListener("x", [&](Event&) { order.push_back(2); });
    d->addEventListener("x", [&](Event&) { order.push_back(3); });
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    order.clear();
    // The changes made during the first dispatch show here: 1 and 2 are gone, and 9 runs after 3
    // because it was registered last.
    Event e2("x");
    d->dispatchEvent(e2);
    EXPECT_EQ(order, (std::vector<int>{3, 9}));
    d->removeEventListener("x", 12345);  // unknown ids are ignored
}

class DisplayListTest : public ::testing::Test {
protected:
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 480, 0x333333);
};

TEST_F(DisplayListTest, AddedToStageArrivesBeforeAddChildReturns) {
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    parent->addChild(child);
    std::vector<std::string> seen;
    // The child registers before the parent, yet the parent must hear first, so the order comes
    // from the tree and not from registration.
    child->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) {
        seen.push_back("child");
        EXPECT_EQ(child->get_stage(), stage.get());
    });
    parent->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { seen.push_back("parent"); });
    stage->addChild(parent);
    EXPECT_EQ(seen, (std::vector<std::string>{"parent", "child"}));
    // The child stays inside the removed parent, but losing the ancestor must clear its stage as
    // well.
    stage->removeChild(parent);
    EXPECT_EQ(child->get_stage(), nullptr);
}

TEST_F(DisplayListTest, ChildOrderAndContains) {
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), c = std::make_shared<Sprite>();
    stage->addChild(a);
    stage->addChild(b);
    // Inserting at 0 shifts the others up, giving c, a, b, hence index 2 for b.
    stage->addChildAt(c, 0);
    EXPECT_EQ(stage->getChildIndex(c.get()), 0);
    EXPECT_EQ(stage->getChildIndex(b.get()), 2);
    auto inner = std::make_shared<Sprite>();
    a->addChild(inner);
    EXPECT_TRUE(stage->contains(inner));
    EXPECT_FALSE(b->contains(inner));
    b->addChild(inner);  // moves
    EXPECT_EQ(a->get_numChildren(), 0);
    EXPECT_TRUE(b->contains(inner));
    EXPECT_EQ(stage->removeChild(inner), nullptr);  // not a direct child
    EXPECT_EQ(stage->get_numChildren(), 3);
}

TEST_F(DisplayListTest, MousePositionGoesThroughTheInverseTransform) {
    auto s = std::make_shared<Sprite>();
    s->x = 100;
    s->y = 50;
    s->scaleX = 2;
    s->scaleY = 4;
    stage->addChild(s);
    // Undoing the move and then the scale gives (300 - 100) / 2 = 100 and (250 - 50) / 4 = 50.
    stage->setMousePosition(300, 250);
    EXPECT_DOUBLE_EQ(s->get_mouseX(), 100);
    EXPECT_DOUBLE_EQ(s->get_mouseY(), 50);
}

TEST_F(DisplayListTest, EnterFrameReachesOnlyObjectsOnTheList) {
    auto on = std::make_shared<Sprite>(), off = std::make_shared<Sprite>();
    int onFrames = 0, offFrames = 0;
    on->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++onFrames; });
    off->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++offFrames; });
    stage->addChild(on);
    stage->broadcastEnterFrame();
    EXPECT_EQ(onFrames, 1);
    EXPECT_EQ(offFrames, 0);
    // An object that leaves the list during the broadcast gets no frame.
    auto later = std::make_shared<Sprite>();
    int laterFrames = 0;
    later->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++laterFrames; });
    stage->addChild(later);
    on->addEventListener(Event::ENTER_FRAME, [&](Event&) { stage->removeChild(later); });
    stage->broadcastEnterFrame();
    EXPECT_EQ(laterFrames, 0);
}

TEST(Lib, ClockCanBeReplaced) {
    platform::Lib::setTimerSource([] { return int64_t(1234); });
    EXPECT_EQ(platform::Lib::getTimer(), 1234);
    // Null drops the fixed clock, and getTimer must still answer. Without this, tests running
    // later in the same process would keep reading 1234.
    platform::Lib::setTimerSource(nullptr);
    EXPECT_GE(platform::Lib::getTimer(), 0);
}

}  // namespace
