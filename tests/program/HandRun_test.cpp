// The game started as a user starts it, without the driver modules that the other program tests
// preload: a normal close still ends with 0, in the sanitizer build too (no leak report).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Process.h"
#include "XClient.h"

using namespace std::chrono_literals;

namespace {

TEST(HandRun, WithoutPreloadedModulesANormalCloseExitsWithZero) {
    XClient x;
    Process game(requiredPath("KESTRUNE_GAME"), {{"LD_PRELOAD", ""}});
    unsigned long window = 0;
    waitUntil([&] { return !game.running() || (window = x.findWindow("Gravelorn", game.pid())) != 0; }, 30s);
    ASSERT_NE(window, 0u) << "no window:\n" << game.err();
    std::this_thread::sleep_for(1s);  // some frames, so that the drivers have done their work
    x.requestClose(window);
    auto status = game.waitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "the game did not end when its window was closed";
    EXPECT_EQ(*status, 0) << game.err();
}

}  // namespace
