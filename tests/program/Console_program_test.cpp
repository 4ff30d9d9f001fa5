// The debug console in a real window, driven with the mouse and keyboard through the X server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "Process.h"
#include "XClient.h"

using namespace std::chrono_literals;

namespace {

constexpr auto LONG_WAIT = 30s;  // the sanitizer build starts slowly

template <class F>
bool waitLong(F condition) {
    return waitUntil(condition, LONG_WAIT);
}

// xdotool with its own time limit; mouse positions are relative to the window.
int xdotool(const std::string& args) {
    return std::system(("env -u LD_PRELOAD ASAN_OPTIONS=detect_leaks=0 timeout 10 xdotool " + args).c_str());
}

bool reddish(std::optional<uint32_t> c) {
    if (!c) return false;
    const int r = (*c >> 16) & 0xFF, b = *c & 0xFF;
    return r > 60 && r > 2 * b;
}

bool bluish(std::optional<uint32_t> c) {
    if (!c) return false;
    const int r = (*c >> 16) & 0xFF, b = *c & 0xFF;
    return b > 60 && b > 2 * r;
}

// Red box on layer 1 at (100, 200), blue box on layer 2 at (200, 200), each 60 x 60; the layer
// list sits at (370, 40), its first row (layer 1) 5 pixels down.
TEST(ConsoleProgram, LayerRowsHideAndShowLayersAndQuickClicksLeaveNoGesture) {
    XClient x;
    Process p(requiredPath("KESTRUNE_CONSOLE_LAYERS"));
    unsigned long window = 0;
    ASSERT_TRUE(waitLong([&] { return !p.running() || (window = x.findWindow("Gravelorn", p.pid())) != 0; }))
        << "no window appeared";
    ASSERT_NE(window, 0u) << "the program ended early:\n" << p.err();
    ASSERT_TRUE(waitLong([&] { return p.out().find("ready") != std::string::npos; })) << p.out() << p.err();
    const std::string id = std::to_string(window);
    auto red = [&] { return x.pixel(window, 130, 230); };
    auto blue = [&] { return x.pixel(window, 230, 230); };
    ASSERT_TRUE(waitLong([&] { return reddish(red()) && bluish(blue()); }));

    // The label of layer 1's row hides the red box; the blue one stays. Clicked again, it is back.
    ASSERT_EQ(xdotool("mousemove --window " + id + " 420 54 click 1"), 0);
    EXPECT_TRUE(waitUntil([&] { return !reddish(red()); }, 5s)) << "the red layer is still drawn";
    EXPECT_TRUE(bluish(blue()));
    ASSERT_EQ(xdotool("mousemove --window " + id + " 380 55 click 1"), 0);  // the row's eye this time
    EXPECT_TRUE(waitUntil([&] { return reddish(red()); }, 5s)) << "the red layer did not come back";

    // A quick click on empty ground, then the pointer moves on: no band follows it. Its edges
    // would run through these pixels.
    auto bandPixels = [&] {
        return std::to_string(x.pixel(window, 350, 329).value_or(1)) + " " +
               std::to_string(x.pixel(window, 350, 330).value_or(1)) + " " +
               std::to_string(x.pixel(window, 300, 355).value_or(1));
    };
    const std::string before = bandPixels();
    ASSERT_EQ(xdotool("mousemove --window " + id + " 300 330 click 1 mousemove --window " + id + " 400 380"),
              0);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(bandPixels(), before) << "a selection band follows the pointer";

    // A quick click on the red box's marker selects it; a quick SHIFT+click elsewhere, then a
    // move, leaves it where it is.
    ASSERT_EQ(xdotool("mousemove --window " + id + " 100 200 click 1"), 0);
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(xdotool("windowfocus --sync " + id + " keydown shift mousemove --window " + id +
                      " 160 300 click 1 mousemove --window " + id +
                      " 260 320 sleep 0.3 keyup shift mousemove --window " + id + " 300 340"),
              0);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(reddish(red()));
    const std::string out = p.out();
    const size_t first = out.find("boxes 100,200 200,200");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("boxes ", first + 1), std::string::npos) << "a box moved:\n" << out;

    x.requestClose(window);
    auto status = p.waitForExit(LONG_WAIT);
    ASSERT_TRUE(status.has_value()) << "the program did not end when its window was closed";
    EXPECT_EQ(*status, 0) << p.err();
}

}  // namespace
