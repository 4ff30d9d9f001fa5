// The game run with -livereload watches its manifest on a running timer until it ends: a normal
// close still exits with 0, with nothing for the sanitizers to report on the way out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Process.h"
#include "XClient.h"

using namespace std::chrono_literals;

namespace {

TEST(LiveReload, ANormalCloseOfAWatchingRunExitsWithZeroAndACleanReport) {
    XClient x;
    Process game(requiredPath("KESTRUNE_GAME"), {}, {"-livereload"});
    unsigned long window = 0;
    waitUntil([&] { return !game.running() || (window = x.findWindow("Gravelorn", game.pid())) != 0; }, 30s);
    ASSERT_NE(window, 0u) << "no window:\n" << game.err();
    std::this_thread::sleep_for(1s);
    x.requestClose(window);
    auto status = game.waitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "the game did not end when its window was closed";
    EXPECT_EQ(*status, 0) << game.err();
    for (const char* report : {"Sanitizer", "runtime error"}) {
        EXPECT_EQ(game.err().find(report), std::string::npos) << game.err();
    }
}

}  // namespace
