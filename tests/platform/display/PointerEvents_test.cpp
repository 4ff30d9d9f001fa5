// Mouse events routed to the object under the pointer, their capture, target and bubbling
// phases, "click", and masks as clips of drawing and of hits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/display/TextField.h"
#include "kestrune/platform/events/MouseEvent.h"

using platform::Bitmap;
using platform::BitmapData;
using platform::DisplayObject;
using platform::Event;
using platform::MouseEvent;
using platform::Sprite;
using platform::Stage;

namespace {

std::shared_ptr<Sprite> box(double x, double y, double w, double h, const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->graphics->beginFill(0xFF0000, 1);
    s->graphics->drawRect(0, 0, w, h);
    s->x = x;
    s->y = y;
    s->name = name;
    return s;
}

class PointerEventsTest : public ::testing::Test {
protected:
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200, 0);

    std::string hitName(double x, double y) {
        DisplayObject* hit = stage->hitTarget(x, y, platform::Matrix());
        return hit ? hit->name : "-";
    }
    void mouse(const char* type, double x, double y) {
        MouseEvent e(type, x, y);
        stage->routeMouseEvent(e);
    }
    // Records "name:phase" for every listener call of type on each object, capture and not.
    void record(const std::vector<DisplayObject*>& objects, const std::string& type,
                std::vector<std::string>& log) {
        for (DisplayObject* o : objects) {
            for (bool capture : {true, false}) {
                o->addEventListener(
                    type,
                    [o, &log, capture](Event& e) {
                        log.push_back(o->name + ":" + std::to_string(int(e.eventPhase)) +
                                      (capture ? "c" : ""));
                    },
                    capture);
            }
        }
    }
};

TEST_F(PointerEventsTest, TheTopmostVisibleObjectUnderThePointerIsHit) {
    auto below = box(10, 10, 50, 50, "below");
    auto above = box(30, 30, 50, 50, "above");
    auto hidden = box(0, 0, 200, 200, "hidden");
    hidden->visible = false;
    hidden->addChild(box(0, 0, 200, 200, "inHidden"));  // skipped with its invisible parent
    stage->addChild(below);
    stage->addChild(above);
    stage->addChild(hidden);

    // A nested sprite scaled twice and turned a quarter inside a moved parent.
    auto parent = box(100, 100, 0, 0, "parent");
    parent->graphics->clear();
    auto nested = box(0, 0, 10, 5, "nested");
    nested->scaleX = nested->scaleY = 2;
    nested->rotation = 90;  // covers x 90..100, y 100..120 on the stage
    parent->addChild(nested);
    stage->addChild(parent);

    auto bitmap = std::make_shared<Bitmap>(std::make_shared<BitmapData>(10, 10, true, 0));
    bitmap->name = "bitmap";  // its whole rectangle, transparent or not
    bitmap->x = 150;
    auto field = std::make_shared<platform::TextField>();
    field->name = "field";
    field->set_width(20);
    field->set_height(10);
    field->y = 150;
    stage->addChild(bitmap);
    stage->addChild(field);

    struct Probe {
        double x, y;
        const char* expected;
    };
    const Probe probes[] = {{15, 15, "below"},   {40, 40, "above"},  {75, 75, "above"}, {65, 20, "-"},
                            {95, 110, "nested"}, {101, 110, "-"},    {95, 121, "-"},    {155, 5, "bitmap"},
                            {160, 5, "-"},       {19, 159, "field"}, {5, 161, "-"}};
    for (const Probe& p : probes) EXPECT_EQ(hitName(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(PointerEventsTest, AMaskLimitsHitsToItsAreaAndIsNeverHitItself) {
    auto panel = box(10, 10, 100, 100, "panel");
    auto row = box(0, 90, 50, 20, "row");  // half past the panel's bottom
    auto mask = box(0, 0, 100, 100, "mask");
    panel->addChild(row);
    panel->addChild(mask);
    EXPECT_EQ(panel->set_mask(mask), mask);
    stage->addChild(panel);

    EXPECT_EQ(hitName(20, 105), "row");
    EXPECT_EQ(hitName(20, 115), "-");  // row pixels outside the mask
    EXPECT_EQ(hitName(80, 50), "panel");

    // A mask off the list stays where it is on the stage: it no longer follows the panel.
    panel->removeChild(mask);
    panel->x = 50;
    EXPECT_EQ(hitName(55, 50), "panel");
    EXPECT_EQ(hitName(105, 50), "-");

    // A 0 x 0 mask lets nothing through.
    auto empty = std::make_shared<Sprite>();
    panel->set_mask(empty);
    EXPECT_EQ(hitName(55, 50), "-");
}

TEST_F(PointerEventsTest, EventsRunCaptureTargetThenBubbleAndStopWhereAskedTo) {
    auto outer = box(0, 0, 100, 100, "outer");
    auto inner = box(10, 10, 50, 50, "inner");
    auto leaf = box(10, 10, 10, 10, "leaf");
    stage->name = "stage";
    stage->addChild(outer);
    outer->addChild(inner);
    inner->addChild(leaf);
    std::vector<std::string> log;
    record({stage.get(), outer.get(), inner.get(), leaf.get()}, MouseEvent::MOUSE_DOWN, log);

    MouseEvent down(MouseEvent::MOUSE_DOWN, 25, 25);
    down.shiftKey = true;
    DisplayObject* target = nullptr;
    DisplayObject* current = nullptr;
    leaf->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        target = static_cast<DisplayObject*>(e.target);
        EXPECT_EQ(m.localX, 5);
        EXPECT_EQ(m.localY, 5);
        EXPECT_TRUE(m.shiftKey);
    });
    outer->addEventListener(MouseEvent::MOUSE_DOWN,
                            [&](Event& e) { current = static_cast<DisplayObject*>(e.currentTarget); });
    stage->routeMouseEvent(down);
    EXPECT_EQ(log, (std::vector<std::string>{"stage:1c", "outer:1c", "inner:1c", "leaf:2", "inner:3",
                                             "outer:3", "stage:3"}));
    EXPECT_EQ(target, leaf.get());
    EXPECT_EQ(current, outer.get());

    // stopPropagation lets the rest of the current object's listeners run, and no one after.
    struct Stop {
        DisplayObject* at;
        bool capture;
        std::vector<std::string> expected;
    };
    const Stop stops[] = {
        {outer.get(), true, {"stage:1c", "outer:stop", "outer:1c"}},
        {leaf.get(), false, {"stage:1c", "outer:1c", "inner:1c", "leaf:stop", "leaf:2"}},
        {outer.get(),
         false,
         {"stage:1c", "outer:1c", "inner:1c", "leaf:2", "inner:3", "outer:stop", "outer:3"}},
    };
    for (const Stop& s : stops) {
        const std::string type = "probe" + std::to_string(&s - stops);
        std::vector<std::string> got;
        record({stage.get(), outer.get(), inner.get(), leaf.get()}, type, got);
        DisplayObject* at = s.at;
        at->addEventListener(
            type,
            [&got, at](Event& e) {
                got.push_back(at->name + ":stop");
                e.stopPropagation();
            },
            s.capture, 10);  // before the recorded listeners of its object
        MouseEvent e(type, 25, 25);
        leaf->dispatchEvent(e);
        EXPECT_EQ(got, s.expected) << type;
    }

    // stopImmediatePropagation also skips the object's remaining listeners.
    std::vector<std::string> got;
    record({stage.get(), outer.get(), inner.get(), leaf.get()}, "now", got);
    inner->addEventListener(
        "now", [](Event& e) { e.stopImmediatePropagation(); }, true, 10);
    MouseEvent now("now", 25, 25);
    leaf->dispatchEvent(now);
    EXPECT_EQ(got, (std::vector<std::string>{"stage:1c", "outer:1c"}));
}

TEST_F(PointerEventsTest, ClickOnlyWhenPressAndReleaseHitTheSameObject) {
    auto a = box(0, 0, 50, 50, "a");
    auto b = box(60, 0, 50, 50, "b");
    stage->addChild(a);
    stage->addChild(b);
    std::vector<std::string> clicks;
    for (auto* o : {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(a.get()),
                    static_cast<DisplayObject*>(b.get())}) {
        o->addEventListener(MouseEvent::CLICK, [o, &clicks](Event& e) {
            if (e.currentTarget == o)
                clicks.push_back(o->name + "<" + static_cast<DisplayObject*>(e.target)->name);
        });
    }
    stage->name = "stage";
    int stageDowns = 0;
    stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++stageDowns; });

    mouse(MouseEvent::MOUSE_DOWN, 10, 10);
    mouse(MouseEvent::MOUSE_MOVE, 20, 20);
    mouse(MouseEvent::MOUSE_UP, 20, 20);
    EXPECT_EQ(clicks, (std::vector<std::string>{"a<a", "stage<a"}));

    clicks.clear();
    mouse(MouseEvent::MOUSE_DOWN, 10, 10);
    mouse(MouseEvent::MOUSE_UP, 70, 10);  // released over another object
    mouse(MouseEvent::MOUSE_UP, 10, 10);  // a release with no press before it
    EXPECT_TRUE(clicks.empty());

    mouse(MouseEvent::MOUSE_DOWN, 150, 150);  // nothing there: the stage is the target
    mouse(MouseEvent::MOUSE_UP, 150, 150);
    EXPECT_EQ(clicks, (std::vector<std::string>{"stage<stage"}));
    EXPECT_EQ(stageDowns, 3);  // the stage hears every press, whatever it hits
}

TEST_F(PointerEventsTest, ListenersThatRemoveObjectsOrListenersDoNotBreakTheDispatch) {
    auto parent = box(0, 0, 100, 100, "parent");
    auto child = box(0, 0, 50, 50, "child");
    parent->addChild(child);
    stage->addChild(parent);
    std::weak_ptr<Sprite> gone = child;
    int childHeard = 0, parentHeard = 0, stageHeard = 0, secondHeard = 0;
    platform::ListenerId second = 0;
    child->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) {
        ++childHeard;
        parent->removeChild(child.get());  // the target takes itself off the list
        child.reset();
        parent->removeEventListener(MouseEvent::MOUSE_DOWN, second);
    });
    parent->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++parentHeard; });
    second = parent->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++secondHeard; });
    stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++stageHeard; });

    mouse(MouseEvent::MOUSE_DOWN, 10, 10);
    EXPECT_EQ(childHeard, 1);
    EXPECT_EQ(parentHeard, 1);  // the path was fixed before the first listener ran
    EXPECT_EQ(secondHeard, 0);  // removed before its turn
    EXPECT_EQ(stageHeard, 1);
    mouse(MouseEvent::MOUSE_UP, 10, 10);  // the pressed object is gone: no click, no crash
    EXPECT_TRUE(gone.expired());          // nothing kept it alive

    mouse(MouseEvent::MOUSE_DOWN, 10, 10);
    EXPECT_EQ(childHeard, 1);
    EXPECT_EQ(parentHeard, 2);
}

TEST_F(PointerEventsTest, MasksRefuseThemselvesAndCyclesAndMoveBetweenObjects) {
    auto a = box(0, 0, 10, 10, "a");
    auto b = box(0, 0, 10, 10, "b");
    auto m = box(0, 0, 10, 10, "m");
    EXPECT_EQ(a->set_mask(a), nullptr);
    a->set_mask(b);
    EXPECT_EQ(b->set_mask(a), nullptr);  // a would mask b which masks a
    EXPECT_EQ(b->maskedObject(), a.get());

    a->set_mask(m);
    EXPECT_EQ(b->maskedObject(), nullptr);
    b->set_mask(m);  // one mask masks one object
    EXPECT_EQ(a->get_mask(), nullptr);
    EXPECT_EQ(m->maskedObject(), b.get());

    // A mask that outlives the object it masked is free to mask another.
    auto kept = box(0, 0, 10, 10, "kept");
    {
        auto owner = box(0, 0, 10, 10, "owner");
        owner->set_mask(kept);
    }
    EXPECT_EQ(kept->maskedObject(), nullptr);
    a->set_mask(kept);
    EXPECT_EQ(kept->maskedObject(), a.get());

    std::weak_ptr<Sprite> maskGone = m;
    std::weak_ptr<Sprite> bGone = b;
    m.reset();
    b.reset();
    EXPECT_TRUE(bGone.expired());
    EXPECT_TRUE(maskGone.expired());  // freed with the object it masked
}

TEST_F(PointerEventsTest, AMaskClipsWhatItsObjectAndChildrenDrawOnTheSoftwarePath) {
    auto panel = box(10, 10, 40, 40, "panel");
    auto child = box(30, 30, 40, 40, "child");
    auto mask = box(5, 5, 20, 30, "mask");  // stage y 15..45
    mask->scaleX = 1.5;                     // stage x 15..45
    panel->addChild(child);
    panel->addChild(mask);
    panel->set_mask(mask);
    stage->addChild(panel);

    BitmapData target(100, 100, true, 0);
    target.draw(*stage);
    struct Probe {
        int x, y;
        bool drawn;
    };
    const Probe probes[] = {{15, 15, true},  {14, 15, false}, {44, 34, true},
                            {45, 20, false}, {20, 45, false}, {42, 42, true},
                            {46, 42, false}, {60, 60, false}, {12, 12, false}};
    for (const Probe& p : probes) EXPECT_EQ(target.getPixel32(p.x, p.y) != 0, p.drawn) << p.x << "," << p.y;

    // A 0 x 0 mask lets nothing be drawn.
    auto empty = std::make_shared<Sprite>();
    empty->graphics->beginFill(0xFFFFFF, 1);
    empty->graphics->drawRect(20, 20, 0, 0);
    panel->set_mask(empty);
    BitmapData none(100, 100, true, 0);
    none.draw(*stage);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) ASSERT_EQ(none.getPixel32(x, y), 0u) << x << "," << y;
    }
}

}  // namespace
