/*
 * Runs Engine on a headless stage whose clock the tests move by hand, through host.frame or
 * host.tick with a number of milliseconds. Test subclasses log hook calls in one journal and count
 * updates and renders, and the tests compare these with the global state in Kes. The host is new
 * for each test, but the journal and Kes outlive it, so the journal is cleared before the step
 * being observed. A scene change is only a request until the next update, which is why a frame is
 * run between asking for a scene and checking its hooks.
 */
#include "kestrune/engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/engine/utils/Key.h"
#include "kestrune/platform/events/KeyboardEvent.h"
#include "support/HeadlessStage.h"

using kestrune::Engine;
using kestrune::Kes;
using kestrune::Scene;
using kestrune::utils::Input;
using kestrune::utils::Key;

namespace {

// One list for engine and scenes together, so the order of calls between different objects can be
// compared.
std::vector<std::string> journal;

// The hooks log without calling Scene's versions.
class RecordingScene : public Scene {
public:
    explicit RecordingScene(std::string n) : name(std::move(n)) {}
    void begin() override { journal.push_back(name + ".begin"); }
    void end() override { journal.push_back(name + ".end"); }
    void focusGained() override { journal.push_back(name + ".focusGained"); }
    void focusLost() override { journal.push_back(name + ".focusLost"); }
    std::string name;
};

// update, render and resize count or log and then pass on to Engine, which does the real work.
// init and the focus hooks do not pass on.
class TestEngine : public Engine {
public:
    using Engine::Engine;
    void init() override {
        journal.push_back("init");
        if (onInit) onInit(*this);
    }
    void update() override {
        ++updates;
        Engine::update();
    }
    void render() override {
        ++renders;
        Engine::render();
    }
    void resize() override {
        journal.push_back("resize");
        Engine::resize();
    }
    void focusGained() override { journal.push_back("engine.focusGained"); }
    void focusLost() override { journal.push_back("engine.focusLost"); }
    // Must be set before the engine is attached. Engine::create runs init before it returns, so a
    // test that needs this builds the engine itself and then calls attach.
    std::function<void(TestEngine&)> onInit;
    int updates = 0;
    int renders = 0;
};

// Replaces the console's update altogether, so the count shows how often the engine calls it and
// nothing else happens.
class CountingConsole : public kestrune::debug::Console {
public:
    void update() override { ++updates; }
    int updates = 0;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    testing_support::HeadlessStage host;
};

// In C++ a virtual call from a base constructor does not reach the subclass's override. These
// hooks do reach it, so they run once the object is complete, yet still inside create.
TEST_F(EngineTest, ReachingTheStageRunsTheSubclassHooksBeforeCreateReturns) {
    auto e = Engine::create<TestEngine>();
    // The virtual resize and init of the subclass, in the stage set-up order.
    EXPECT_EQ(journal, (std::vector<std::string>{"resize", "init"}));
    EXPECT_EQ(Kes::stage, host.stage.get());
    EXPECT_EQ(Kes::engine, e.get());
    EXPECT_EQ(Kes::width, 640);
    EXPECT_EQ(Kes::height, 480);
    EXPECT_EQ(host.stage->get_frameRate(), 60);
    EXPECT_EQ(Kes::renderMode, kestrune::RenderMode::HARDWARE);
    EXPECT_NE(Kes::randomSeed, 0);
}

TEST_F(EngineTest, ElapsedIsCappedThenScaledByRate) {
    struct Case {
        int64_t ms;
        double rate;
        double elapsed;
    };
    // The third case fixes the order: 100 ms is cut to 0.0333 and then doubled to 0.0666. Scaling
    // first and capping afterwards would give 0.0333.
    const Case cases[] = {{100, 1, 0.0333}, {10, 1, 0.01}, {100, 2, 0.0666}, {16, 0.5, 0.008}, {0, 1, 0}};
    auto e = Engine::create<TestEngine>();
    for (const Case& c : cases) {
        Kes::rate = c.rate;
        host.frame(c.ms);
        EXPECT_NEAR(Kes::elapsed, c.elapsed, 1e-12) << c.ms << " ms at rate " << c.rate;
    }
}

TEST_F(EngineTest, FixedStepCatchesUpAtMostSixStepsAndDropsTheRest) {
    // 50 steps per second: 20 ms steps and a 120 ms cap, exact in binary arithmetic.
    auto e = Engine::create<TestEngine>(0, 0, 50.0, true);
    host.tick(10);  // less than one step
    EXPECT_EQ(e->updates, 0);
    EXPECT_EQ(e->renders, 0);

    host.tick(190);  // 200 ms since the start: capped to 120 ms = 6 steps
    EXPECT_EQ(e->updates, 6);
    EXPECT_EQ(e->renders, 1);
    EXPECT_DOUBLE_EQ(Kes::elapsed, 0.02);

    // The dropped backlog never runs: the next tick has less than a step in hand.
    host.tick(4);
    EXPECT_EQ(e->updates, 6);
    host.tick(16);
    EXPECT_EQ(e->updates, 7);
    // Three ticks ran a step or fell short since the start of the second one, but only two drew:
    // the 4 ms tick ran no step and so rendered nothing.
    EXPECT_EQ(e->renders, 2);

    // The rate changes the elapsed time that a step reports, not how much real time a step takes:
    // 20 ms still makes one step, reported as 0.02 * 0.5.
    Kes::rate = 0.5;
    host.tick(20);
    EXPECT_DOUBLE_EQ(Kes::elapsed, 0.01);  // a step's length times the rate
}

TEST_F(EngineTest, WhilePausedEveryFrameStillEndsTheInputsPressedAndReleasedStates) {
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed step" : "step per frame");
        auto e = Engine::create<TestEngine>(0, 0, 50.0, fixed);
        // At 50 steps per second a 20 ms tick is exactly one step, so both modes get one frame's
        // worth of time per call.
        auto frame = [&] { fixed ? host.tick(20) : host.frame(20); };
        frame();
        e->paused = true;
        const int updates = e->updates;
        auto key = [&](const char* type) {
            platform::KeyboardEvent k(type, 'q', Key::Q);
            host.stage->dispatchEvent(k);
        };
        key(platform::KeyboardEvent::KEY_DOWN);
        EXPECT_TRUE(Input::pressed(Key::Q));
        // Ends the pressed state only; the key is still held, so check stays true until the key-up
        // event.
        frame();
        EXPECT_FALSE(Input::pressed(Key::Q));
        EXPECT_TRUE(Input::check(Key::Q));
        key(platform::KeyboardEvent::KEY_UP);
        EXPECT_TRUE(Input::released(Key::Q));
        frame();
        EXPECT_FALSE(Input::released(Key::Q));
        EXPECT_FALSE(Input::check(Key::Q));
        EXPECT_EQ(e->updates, updates);  // no update ran meanwhile
        // The display list still holds the engine after e goes out of scope. Taking it off keeps
        // it from running beside the engine of the next round.
        platform::Lib::get_current()->removeChild(e);
    }
}

TEST_F(EngineTest, FrameRateIsTheMeanOfTheLastTenFrames) {
    auto e = Engine::create<TestEngine>();
    host.frame(20);
    // The first render only measures itself: 0 ms, an infinite rate, and nothing fails.
    EXPECT_TRUE(std::isinf(Kes::frameRate));
    // Ten more frames push the initial 0 out of the list, leaving ten times 20 ms, or 1000 / 20 =
    // 50 frames per second.
    for (int i = 0; i < 10; ++i) host.frame(20);
    EXPECT_DOUBLE_EQ(Kes::frameRate, 50);
    EXPECT_EQ(e->frameList().size(), 10u);
    host.frame(40);  // replaces the oldest 20
    // Nine frames of 20 ms and one of 40 make 220 ms, a mean of 22.
    EXPECT_DOUBLE_EQ(Kes::frameRate, 1000.0 / 22);
}

TEST_F(EngineTest, PausedFramesSkipUpdateAndRenderButNotTheConsoleOrTheFrameClock) {
    auto console = std::make_shared<CountingConsole>();
    Kes::_console = console;
    auto e = Engine::create<TestEngine>();
    host.frame(20);
    host.frame(20);
    e->paused = true;
    host.frame(500);
    EXPECT_EQ(e->updates, 2);
    EXPECT_EQ(e->renders, 2);
    // Two normal frames and the paused one.
    EXPECT_EQ(console->updates, 3);
    e->paused = false;
    host.frame(20);
    // The paused frame moved the frame clock on: the next frame counts 20 ms, not 520.
    EXPECT_EQ(e->frameList().back(), 20);
}

TEST_F(EngineTest, OnlyTheLastSceneRequestedBeforeAnUpdateBegins) {
    auto a = std::make_shared<RecordingScene>("A");
    auto b = std::make_shared<RecordingScene>("B");
    auto e = Engine::create<TestEngine>();
    auto first = e->get_scene();
    EXPECT_EQ(Kes::set_scene(a), first);
    EXPECT_EQ(Kes::set_scene(b), first);  // returns the still-current scene
    journal.clear();
    host.frame(16);
    // A was replaced while still waiting, so it gets neither begin nor end. The scene that was
    // current is a plain Scene and logs nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"B.begin"}));
    EXPECT_EQ(e->get_scene(), b);
    EXPECT_EQ(Kes::camera, b->camera);  // the same object, not a copy
    EXPECT_TRUE(e->contains(b->sprite));
    EXPECT_FALSE(e->contains(first->sprite));
}

TEST_F(EngineTest, RequestingTheCurrentSceneKeepsAnEarlierRequest) {
    auto a = std::make_shared<RecordingScene>("A");
    auto b = std::make_shared<RecordingScene>("B");
    auto e = Engine::create<TestEngine>();
    Kes::set_scene(a);
    host.frame(16);
    Kes::set_scene(b);
    // Asking for the scene that is already current does not cancel the waiting request for B,
    // which the next frame carries out.
    EXPECT_EQ(Kes::set_scene(a), a);  // current: nothing happens
    journal.clear();
    host.frame(16);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.end", "B.begin"}));
    // The old sprite left, the new one is on top of the engine's children.
    EXPECT_EQ(e->getChildAt(e->get_numChildren() - 1), b->sprite);
    EXPECT_FALSE(e->contains(a->sprite));
}

TEST_F(EngineTest, PushAndPopSwitchAtTheNextUpdate) {
    auto a = std::make_shared<RecordingScene>("A");
    auto b = std::make_shared<RecordingScene>("B");
    auto e = Engine::create<TestEngine>();
    const std::shared_ptr<Scene> before = e->get_scene();
    ASSERT_NE(before, nullptr);
    e->pushScene(a);
    e->pushScene(b);
    EXPECT_EQ(e->get_scene(), before);  // current until the next update
    // popScene returns the top of the stack, which need not be the current scene: B has not begun
    // yet.
    EXPECT_EQ(e->popScene(), b);
    EXPECT_EQ(e->get_scene(), before);
    e->pushScene(b);
    journal.clear();
    host.frame(16);
    EXPECT_EQ(e->get_scene(), b);
    EXPECT_EQ(e->popScene(), b);
    host.frame(16);
    EXPECT_EQ(e->get_scene(), a);
    // A lay under B on the stack during the first switch, so it begins only after B is popped.
    EXPECT_EQ(journal, (std::vector<std::string>{"B.begin", "B.end", "A.begin"}));
    EXPECT_EQ(e->popScene(), a);
    EXPECT_EQ(e->popScene(), nullptr);
    host.frame(16);
    EXPECT_EQ(e->get_scene(), a);  // an empty stack keeps the current scene
}

TEST_F(EngineTest, FocusEventsReachTheEngineThenTheScene) {
    auto a = std::make_shared<RecordingScene>("A");
    auto e = Engine::create<TestEngine>();
    Kes::set_scene(a);
    host.frame(16);
    journal.clear();
    platform::Event off(platform::Event::DEACTIVATE);
    host.stage->dispatchEvent(off);
    // The handlers run inside dispatchEvent, so the result can be checked without running a frame.
    EXPECT_FALSE(Kes::focused);
    platform::Event on(platform::Event::ACTIVATE);
    host.stage->dispatchEvent(on);
    EXPECT_TRUE(Kes::focused);
    EXPECT_EQ(journal, (std::vector<std::string>{"engine.focusLost", "A.focusLost", "engine.focusGained",
                                                 "A.focusGained"}));
}

TEST_F(EngineTest, WindowResizesScaleThePictureAndKeepTheLogicalSize) {
    struct Case {
        int32_t w, h;
        int32_t logicalW, logicalH;
        double scaleX, scaleY;
    };
    const Case cases[] = {
        {1280, 960, 640, 480, 2, 2},
        {1000, 700, 640, 480, 1000.0 / 640, 700.0 / 480},
        {640, 480, 640, 480, 1, 1},
        // The float division lands just below 480 and truncation takes a pixel off.
        {100, 177, 640, 479, 100.0 / 640, 177.0 / 480},
    };
    auto e = Engine::create<TestEngine>();
    for (const Case& c : cases) {
        // A case can change the logical size, as the last one does, so each starts again from 640
        // x 480.
        Kes::width = 640;
        Kes::height = 480;
        host.resizeWindow(c.w, c.h);
        EXPECT_EQ(Kes::windowWidth, c.w);
        EXPECT_EQ(Kes::width, c.logicalW) << c.w << "x" << c.h;
        EXPECT_EQ(Kes::height, c.logicalH) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(Kes::screen->fullScaleX, c.scaleX);
        // The scale is the window size over the logical size before the resize. In the last case
        // it stays 177 / 480 although the height ends at 479.
        EXPECT_DOUBLE_EQ(Kes::screen->fullScaleY, c.scaleY);
        EXPECT_EQ(Kes::bounds->width, c.logicalW);
        EXPECT_DOUBLE_EQ(Kes::halfHeight, c.logicalH * 0.5);
    }
}

// One zero side is enough for the size to be ignored; the second call has a valid width of 800 and
// still changes nothing.
TEST_F(EngineTest, AZeroSizedWindowIsIgnored) {
    auto e = Engine::create<TestEngine>();
    host.resizeWindow(0, 0);
    host.resizeWindow(800, 0);
    EXPECT_EQ(Kes::width, 640);
    EXPECT_EQ(Kes::height, 480);
    EXPECT_EQ(Kes::windowWidth, 640);
    EXPECT_DOUBLE_EQ(Kes::screen->fullScaleX, 1);
    host.frame(16);  // a render with the old sizes still works
    EXPECT_EQ(e->renders, 1);
}

TEST_F(EngineTest, ExplicitLogicalSizeIsKept) {
    auto e = Engine::create<TestEngine>(320, 240);
    EXPECT_EQ(Kes::width, 320);
    // The 640 pixel wide window over 320 logical pixels.
    EXPECT_DOUBLE_EQ(Kes::screen->fullScaleX, 2);
    EXPECT_EQ(Kes::bounds->width, 320);
}

TEST_F(EngineTest, SceneChosenInInitBeginsInTheFirstUpdate) {
    auto a = std::make_shared<RecordingScene>("A");
    auto e = std::make_shared<TestEngine>();
    e->onInit = [&](TestEngine&) { Kes::set_scene(a); };
    e->attach();
    // The request made in init has not begun the scene; that waits for the first update.
    EXPECT_EQ(journal, (std::vector<std::string>{"resize", "init"}));
    host.frame(16);
    EXPECT_EQ(journal.back(), "A.begin");
}

TEST_F(EngineTest, TheRotationHookGoesWithItsEngine) {
    // Set before the engines are created and cleared at the end, because Kes keeps it beyond this
    // test.
    Kes::orientations = {1};
    auto first = Engine::create<TestEngine>(320, 240);
    auto second = Engine::create<TestEngine>(320, 240);
    // An engine lives while the display list holds it: take each off the list, then let it go.
    auto release = [](std::shared_ptr<TestEngine>& e) {
        // The list gives up its reference first, so the reset that follows drops the last one and
        // destroys the engine.
        e->get_parent()->removeChild(e.get());
        e.reset();
    };
    release(first);  // the stage's hook is the second engine's: it stays
    ASSERT_TRUE(platform::Stage::shouldRotateInterface());
    // The first pair of brackets fetches the hook, the second calls it with orientation 1, which
    // is in the allowed list.
    EXPECT_TRUE(platform::Stage::shouldRotateInterface()(1));
    EXPECT_EQ(Kes::width, 240);  // the second engine swapped the logical size
    release(second);
    // Once the engine that owns the hook is gone the stage must hold none, or a later rotation
    // would call into a destroyed object.
    EXPECT_FALSE(platform::Stage::shouldRotateInterface());
    Kes::orientations.clear();
}

}  // namespace
