/*
 * Runs the real application loop on a small window and checks frame pacing, timers, drawing, ways
 * of ending the loop, and the translation of SDL events into stage events. Most tests queue SDL
 * events or add stage listeners first, then call exec, which blocks until a listener, a timer or a
 * queued event ends it. What the listeners noted in local variables is compared after exec
 * returns. The fixture gives each test a fresh application and stage, and stops timers and checks
 * for GL errors afterwards.
 */
#include "kestrune/platform/sdl/Application.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/app/Timer.h"
#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/OpenGLView.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/events/JoystickEvent.h"
#include "kestrune/platform/events/KeyboardEvent.h"
#include "kestrune/platform/events/MouseEvent.h"
#include "kestrune/platform/events/TouchEvent.h"
#include "kestrune/platform/gl/GLCheck.h"
#include "support/GLContext.h"

using platform::Application;
using platform::Event;
using platform::Stage;

namespace {

// Width and height differ, so a mix-up of the two shows in the size and coordinate checks.
constexpr int W = 64;
constexpr int H = 48;

// The background has three different bytes, so a swapped colour channel would show when pixels are
// read back. SetUp gives the stage the same colour.
platform::Record smallWindow() {
    platform::Record r;
    r.set("antialiasing", 0)
        .set("background", 0x112233)
        .set("depthBuffer", false)
        .set("fps", 60)
        .set("height", H)
        .set("resizable", true)
        .set("stencilBuffer", false)
        .set("title", std::string("loop test"))
        .set("vsync", true)
        .set("width", W);
    return r;
}

class ApplicationTest : public ::testing::Test {
protected:
    // The window must exist first, because the stage takes its size from it. Leftover window
    // events are dropped last, before a test has pushed any of its own that the flush would throw
    // away.
    void SetUp() override {
        app.create(smallWindow());
        stage = std::make_shared<Stage>(app.windows().at(0).width, app.windows().at(0).height, 0x112233);
        app.addModule(stage);
        dropTheWindowSystemsOwnEvents();
    }
    // A real window system tells about the new window (shown, exposed, focus gained); the offscreen
    // driver does not. The tests push events of their own and count what arrives: those go first,
    // once the window system has been quiet for 150 ms.
    static void dropTheWindowSystemsOwnEvents() {
        using clock = std::chrono::steady_clock;
        // Upper limit for a window system that never falls quiet; the wait then ends anyway and
        // the test goes ahead.
        const auto end = clock::now() + std::chrono::seconds(3);
        auto quietSince = clock::now();
        while (clock::now() < end && clock::now() - quietSince < std::chrono::milliseconds(150)) {
            SDL_PumpEvents();
            // Without a buffer, peeking only counts the waiting events. Any hit empties the queue
            // and starts the 150 ms of quiet again.
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
                quietSince = clock::now();
            }
            SDL_Delay(10);
        }
    }
    // Timer callbacks here capture locals of the test body by reference, so none may stay active
    // once the test has ended.
    void TearDown() override {
        platform::Timer::stopAll();
        EXPECT_EQ(platform::gl::reportedErrors(), 0);
    }
    // Counts frames and quits the loop after the given number.
    void quitAfterFrames(int n, int* counter) {
        // The counter belongs to the caller and must outlive the loop. The comparison is >= so
        // that a frame arriving after the quit request asks again instead of running on.
        stage->addEventListener(Event::ENTER_FRAME, [this, n, counter](Event&) {
            if (++*counter >= n) app.quit();
        });
    }
    // SDL copies the event into its queue, so the by-value parameter may go out of scope. A failed
    // assertion returns from this helper only and marks the test as failed.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    Application app;
    std::shared_ptr<Stage> stage;
};

TEST_F(ApplicationTest, CreatesTheWindowAndAGlContextFromTheRecord) {
    ASSERT_EQ(app.windows().size(), 1u);
    EXPECT_EQ(app.windows()[0].width, W);
    EXPECT_EQ(app.windows()[0].height, H);
    EXPECT_TRUE(platform::OpenGLView::get_isSupported());
    ASSERT_NE(app.renderer(), nullptr);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null when no context is current, so this also checks that creating the
    // window left one current.
    ASSERT_NE(version, nullptr);
    // OpenGL ES 2.0 or later where the driver offers it, else desktop OpenGL 2.1 or later.
    const std::string v = version;
    const bool es = v.rfind("OpenGL ES", 0) == 0;
    int major = 0, minor = 0;
    // ES version strings carry a prefix, so parsing starts at their first digit; desktop strings
    // start with the number. For example "OpenGL ES 3.2" gives 3 and 2, compared as 32 against 20.
    ASSERT_EQ(std::sscanf(v.c_str() + (es ? v.find_first_of("0123456789") : 0), "%d.%d", &major, &minor), 2)
        << v;
    EXPECT_GE(major * 10 + minor, es ? 20 : 21) << v;
}

TEST_F(ApplicationTest, RunsFramesAtTheStageFrameRateUntilQuit) {
    int frames = 0;
    quitAfterFrames(13, &frames);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(app.exec(), 0);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(frames, 13);
    // The first frame runs at once, then one every 1000/60 ms; the offscreen driver has no vsync.
    EXPECT_GE(ms, 12 * 1000.0 / 60 - 2);
}

TEST_F(ApplicationTest, UnusableFrameRatesKeepThePreviousOne) {
    int frames = 0;
    // Each unusable rate is set in its own frame, so the loop has to pace at least one more frame
    // after zero, after NaN and after the negative value.
    stage->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++frames;
        if (frames == 1) stage->set_frameRate(0);
        if (frames == 2) stage->set_frameRate(std::numeric_limits<double>::quiet_NaN());
        if (frames == 3) stage->set_frameRate(-30);
        if (frames == 5) app.quit();
    });
    // A loop that stopped pacing frames would never reach frame 5.
    auto guard = platform::Timer::repeat(3000, [&] { app.quit(); });
    app.exec();
    EXPECT_EQ(frames, 5);
}

TEST_F(ApplicationTest, FiresRepeatingTimersOnTheLoopThread) {
    const auto loopThread = std::this_thread::get_id();
    int ticks = 0;
    bool onLoopThread = true;
    auto timer = platform::Timer::repeat(4, [&] {
        // The flag stays false once any tick has run on another thread.
        onLoopThread = onLoopThread && std::this_thread::get_id() == loopThread;
        if (++ticks == 10) app.quit();
    });
    int frames = 0;
    stage->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
    // Frames 100 ms apart: 10 ticks of 4 ms then take less than two frame periods, also where
    // waiting for events wakes late (Wine wakes after 10 ms at the soonest).
    stage->set_frameRate(10);
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(ticks, 10);
    EXPECT_TRUE(onLoopThread);
    // The loop woke for the timer: a loop that fired timers once per frame would need 10 frames.
    EXPECT_LE(frames, 3);
}

TEST_F(ApplicationTest, DrawsIntoTheFramebufferThatAnEnterFrameHandlerBound) {
    // The white 4 by 4 square at (10, 20) covers x 10 to 13 and y 20 to 23, so the pixel read at
    // (11, 21) lies inside it, while (1, 1) shows bare stage.
    auto bitmap =
        std::make_shared<platform::Bitmap>(std::make_shared<platform::BitmapData>(4, 4, false, 0xFFFFFFFF));
    bitmap->x = 10;
    bitmap->y = 20;
    stage->addChild(bitmap);

    std::unique_ptr<Framebuffer> capture;
    uint32_t stageColour = 0, bitmapColour = 0, windowColour = 0;
    int frames = 0;
    stage->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        // The handler runs before its frame is drawn, so what is bound here receives frame 1. The
        // window is cleared to black first, so that finding the stage colour there later points to
        // a frame drawn into the window.
        if (++frames == 1) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            capture = std::make_unique<Framebuffer>(W, H);
            capture->bind();
            return;
        }
        // The previous frame went into the capture, which is still bound.
        stageColour = rgb(readPixel(1, 1, H));
        bitmapColour = rgb(readPixel(11, 21, H));
        // The capture must be read before this call, because readPixel takes from whatever
        // framebuffer is bound.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        windowColour = rgb(readPixel(1, 1, H));
        // Released inside the loop, with the window's framebuffer bound again, so nothing draws
        // into a deleted target.
        capture.reset();
        app.quit();
    });
    app.exec();
    EXPECT_EQ(stageColour, 0x112233u);
    EXPECT_EQ(bitmapColour, 0xFFFFFFu);
    EXPECT_NE(windowColour, 0x112233u) << "the frame was drawn into the window instead";
}

TEST_F(ApplicationTest, AnExceptionInAFrameCallbackLeavesTheLoop) {
    stage->addEventListener(Event::ENTER_FRAME, [](Event&) { throw std::runtime_error("frame failed"); });
    try {
        app.exec();
        // Reached only if the exception was swallowed and the loop ended normally.
        FAIL() << "exec returned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "frame failed");
    }
}

TEST_F(ApplicationTest, ClosingTheWindowOrQuittingEndsTheLoopWithZero) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const SDL_Event& e : {close, quit}) {
        // Queued before exec, so the loop meets it on its first pass and ends without a frame. The
        // second round also needs the same application to be able to run its loop again.
        push(e);
        int frames = 0;
        // If the event were ignored, this ends the loop after 3 s, and the frames counted by then
        // fail the check.
        auto guard = platform::Timer::repeat(3000, [&] { app.quit(); });
        auto id = stage->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
        EXPECT_EQ(app.exec(), 0);
        EXPECT_EQ(frames, 0);
        // The timer and the listener must go before the next round: the listener refers to this
        // round's frame counter, and the old timer could end the next loop early.
        guard->stop();
        stage->removeEventListener(Event::ENTER_FRAME, id);
    }
}

// One row for every kind of event. Fields left out of an initialiser stay zero, so a mismatch also
// shows when an event carries a value it should not have.
struct Recorded {
    std::string type;
    uint32_t keyCode = 0;
    uint32_t charCode = 0;
    int32_t delta = 0;
    double x = 0, y = 0;
};

TEST_F(ApplicationTest, DeliversInputAndWindowEventsToTheStageBeforeTheNextFrame) {
    std::vector<Recorded> seen;
    for (const char* type : {"keyDown", "keyUp"}) {
        stage->addEventListener(type, [&](Event& e) {
            auto& k = static_cast<platform::KeyboardEvent&>(e);
            seen.push_back({k.type, k.keyCode, k.charCode});
        });
    }
    for (const char* type : {"mouseMove", "mouseDown", "mouseUp", "rightMouseDown", "rightMouseUp",
                             "middleMouseDown", "middleMouseUp", "mouseWheel"}) {
        stage->addEventListener(type, [&](Event& e) {
            auto& m = static_cast<platform::MouseEvent&>(e);
            seen.push_back({m.type, 0, 0, m.delta, m.stageX, m.stageY});
        });
    }
    for (const char* type : {"activate", "deactivate", "resize"}) {
        // The name is captured by value because the loop variable is gone by the time the event
        // arrives.
        stage->addEventListener(type, [&, type](Event&) { seen.push_back({type}); });
    }
    // Marks in the same list where the first frame falls, so the comparison proves that all input
    // came before it.
    stage->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        seen.push_back({"enterFrame"});
        app.quit();
    });

    auto key = [](Uint32 type, SDL_Keycode sym, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sc;
        return e;
    };
    auto button = [](Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    auto window = [](Uint8 event, int w = 0, int h = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = w;
        e.window.data2 = h;
        return e;
    };
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 12;
    motion.motion.y = 34;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // Same amount as the plain wheel event; only the direction flag differs, and it must turn 2
    // into -2.
    SDL_Event flippedWheel = wheel;
    flippedWheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;

    push(key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q));
    push(key(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE));
    push(key(SDL_KEYDOWN, SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP));  // no platform code: dropped
    push(motion);
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 8));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 9, 10));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 9, 10));  // no platform event: dropped
    push(wheel);
    push(flippedWheel);
    push(window(SDL_WINDOWEVENT_FOCUS_LOST));
    push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    push(window(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0));  // a window with no area is ignored

    app.exec();

    // The key code is that of the capital letter, 81 for Q, while the character code is the
    // lower-case 'q'. The wheel events were given no position, so their rows repeat (9, 10) from
    // the last button press. Volume-up, the X1 button and the zero-area resize have no row.
    const std::vector<Recorded> expected = {
        {"keyDown", 81, 'q'},
        {"keyUp", 32, ' '},
        {"mouseMove", 0, 0, 0, 12, 34},
        {"mouseDown", 0, 0, 0, 5, 6},
        {"rightMouseUp", 0, 0, 0, 7, 8},
        {"middleMouseDown", 0, 0, 0, 9, 10},
        {"mouseWheel", 0, 0, 2, 9, 10},
        {"mouseWheel", 0, 0, -2, 9, 10},
        {"deactivate"},
        {"activate"},
        {"enterFrame"},
    };
    // Stops here on a different length, because the loop below indexes both lists.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, expected[i].type);
        EXPECT_EQ(seen[i].keyCode, expected[i].keyCode);
        EXPECT_EQ(seen[i].charCode, expected[i].charCode);
        EXPECT_EQ(seen[i].delta, expected[i].delta);
        EXPECT_EQ(seen[i].x, expected[i].x);
        EXPECT_EQ(seen[i].y, expected[i].y);
    }
    EXPECT_EQ(stage->stageMouseX(), 9);
    EXPECT_EQ(stage->stageMouseY(), 10);
    EXPECT_EQ(stage->get_stageWidth(), W);
}

TEST_F(ApplicationTest, ResizingThroughTheStageResizesTheWindowAndDispatchesResize) {
    std::vector<std::pair<int, int>> resizes;
    // Records the stage's size as seen from inside the event, so it must already be updated when
    // listeners run.
    stage->addEventListener(Event::RESIZE, [&](Event&) {
        resizes.emplace_back(stage->get_stageWidth(), stage->get_stageHeight());
    });
    std::unique_ptr<Framebuffer> capture;
    uint32_t farCorner = 0;
    int frames = 0;
    stage->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++frames;
        if (frames == 1) {
            stage->resize(0, 0);  // nothing to show: ignored
            stage->resize(100, 60);
        } else if (frames == 2) {
            // Bound during frame 2, so that frame is drawn into it at the new size; frame 3 reads
            // it back.
            capture = std::make_unique<Framebuffer>(100, 60);
            capture->bind();
        } else {
            // Last column and row of 100 by 60, well outside the former 64 by 48.
            farCorner = rgb(readPixel(99, 59, 60));
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            capture.reset();
            app.quit();
        }
    });
    app.exec();
    // A single entry: the request for 0 by 0 dispatched nothing.
    ASSERT_EQ(resizes.size(), 1u);
    EXPECT_EQ(resizes[0], std::make_pair(100, 60));
    EXPECT_EQ(app.windows()[0].width, 100);
    EXPECT_EQ(app.windows()[0].height, 60);
    // The viewport followed the window: the stage colour reaches the new far corner.
    EXPECT_EQ(farCorner, 0x112233u);
}

}  // namespace

namespace {

// Used for touches too, where id holds the touch point and x and y are stage pixels.
struct ControllerRecord {
    std::string type;
    int32_t device = 0, id = 0;
    double x = 0, y = 0;
    std::vector<double> axis;
};

}  // namespace

TEST_F(ApplicationTest, OpensAddedControllersAndDeliversTheirEventsToTheStage) {
    std::vector<ControllerRecord> seen;
    for (const char* type : {"axisMove", "ballMove", "buttonDown", "buttonUp", "hatMove"}) {
        stage->addEventListener(type, [&](Event& e) {
            auto& j = static_cast<platform::JoystickEvent&>(e);
            seen.push_back({j.type, j.device, j.id, j.x, j.y, j.axis});
        });
    }
    // SDL drops controller events while no window of the program has the keyboard focus, as
    // with the offscreen driver.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Two axes, three buttons and one hat, so axis 1, button 2 and hat 0 used below are the last
    // valid index of each.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 3, 1);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    SDL_Joystick* pad = nullptr;
    int frames = 0;
    // The steps are two frames apart so that the loop polls the pad in between. A press and
    // release set between two polls would leave only the final state, and no button event.
    stage->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++frames;
        if (frames == 2) {
            // The loop has seen the device arrive; move it as a player would.
            pad = SDL_JoystickOpen(index);
            ASSERT_NE(pad, nullptr) << SDL_GetError();
            SDL_JoystickSetVirtualAxis(pad, 1, -32768);
            SDL_JoystickSetVirtualButton(pad, 2, SDL_PRESSED);
            SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_UP | SDL_HAT_LEFT);
        }
        if (frames == 4) SDL_JoystickSetVirtualButton(pad, 2, SDL_RELEASED);
        if (frames == 6) app.quit();
    });
    app.exec();
    // Gives back the reference taken by the open in frame 2, before the device is detached.
    if (pad) SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);

    // SDL may repeat an axis value; every axis event carries the whole array.
    std::vector<ControllerRecord> others;
    // Points into seen, which no longer grows once the loop has ended, so it stays valid.
    const ControllerRecord* lastAxis = nullptr;
    for (const auto& r : seen) {
        EXPECT_EQ(r.device, 0);
        if (r.type == "axisMove") {
            lastAxis = &r;
        } else {
            others.push_back(r);
        }
    }
    ASSERT_NE(lastAxis, nullptr);
    EXPECT_EQ(lastAxis->axis, (std::vector<double>{0, -1}));  // -32768 clamped to -1
    // With axis events set aside, the order is fixed: button and hat from frame 2, then the
    // release from frame 4.
    ASSERT_EQ(others.size(), 3u);
    EXPECT_EQ(others[0].type, "buttonDown");
    EXPECT_EQ(others[0].id, 2);
    EXPECT_EQ(others[1].type, "hatMove");
    // Left is negative x.
    EXPECT_EQ(others[1].x, -1);
    EXPECT_EQ(others[1].y, -1);  // up
    EXPECT_EQ(others[2].type, "buttonUp");
    EXPECT_EQ(others[2].id, 2);
}

TEST_F(ApplicationTest, FingersBecomeTouchesInStagePixels) {
    std::vector<ControllerRecord> seen;
    for (const char* type : {"touchBegin", "touchMove", "touchEnd"}) {
        stage->addEventListener(type, [&](Event& e) {
            auto& t = static_cast<platform::TouchEvent&>(e);
            seen.push_back({t.type, 0, t.touchPointID, t.stageX, t.stageY, {}});
        });
    }
    stage->addEventListener(Event::ENTER_FRAME, [&](Event&) { app.quit(); });
    // SDL gives finger positions as fractions of the window, which the stage events must turn into
    // pixels: (0.5, 0.25) becomes (32, 12) at 64 by 48.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    push(finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));  // went down before the window saw it: dropped
    // This finger id does not fit into 32 bits, so touches get small ids of their own: this finger
    // becomes 0 and finger 9 becomes 1. Once 0 has ended, finger 12 receives it.
    push(finger(SDL_FINGERDOWN, 1LL << 40, 0.5f, 0.25f));
    push(finger(SDL_FINGERDOWN, 9, 0, 1));
    push(finger(SDL_FINGERMOTION, 1LL << 40, 0.75f, std::numeric_limits<float>::quiet_NaN()));
    push(finger(SDL_FINGERUP, 1LL << 40, 1, 1));
    push(finger(SDL_FINGERDOWN, 12, 0.25f, 0.5f));  // takes the free id again
    push(finger(SDL_FINGERUP, 1LL << 40, 1, 1));    // already ended: dropped
    app.exec();

    struct Row {
        const char* type;
        int32_t id;
        double x, y;
    };
    // The fractions are exact in binary, so the products compare without a tolerance. The y of the
    // touchMove row is only a filler, as that event carries NaN.
    const Row expected[] = {
        {"touchBegin", 0, W * 0.5, H * 0.25}, {"touchBegin", 1, 0, H},
        {"touchMove", 0, W * 0.75, 0},        {"touchEnd", 0, W, H},
        {"touchBegin", 0, W * 0.25, H * 0.5},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, expected[i].type);
        EXPECT_EQ(seen[i].id, expected[i].id);
        EXPECT_EQ(seen[i].x, expected[i].x);
        // NaN is unequal to everything, itself included, so row 2 skips the comparison and is
        // checked with isnan after the loop.
        if (i != 2) {
            EXPECT_EQ(seen[i].y, expected[i].y);
        }
    }
    EXPECT_TRUE(std::isnan(seen[2].y));
}
