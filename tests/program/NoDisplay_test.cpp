// Start-up without a display to show the window on: the program says so on standard error and
// ends with -1 at once, instead of running unseen on SDL's offscreen driver. A driver that draws
// nowhere still runs when it is asked for by name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "Process.h"

using namespace std::chrono_literals;

namespace {

// A display number that no X server on this machine serves.
std::string absentDisplay() {
    for (int n = 4242;; ++n) {
        struct stat st {};
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (stat(socket.c_str(), &st) != 0) return ":" + std::to_string(n);
    }
}

TEST(NoDisplay, StartUpWithoutADisplayEndsAtOnceWithTheReasonAndMinusOne) {
    struct Case {
        const char* what;
        Process::Env env;
        std::string reason;
    };
    const std::string absent = absentDisplay();
    const Case cases[] = {
        {"DISPLAY unset", {{"DISPLAY", std::nullopt}}, "(DISPLAY is not set)"},
        {"DISPLAY names no server",
         {{"DISPLAY", absent}},
         "(DISPLAY is \"" + absent + "\", which cannot be opened)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Process::Env env = c.env;
        env.insert(env.end(), {{"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
        Process p(requiredPath("KESTRUNE_GAME"), env);
        auto status = p.waitForExit(20s);
        ASSERT_TRUE(status.has_value()) << "the game kept running without a display";
        EXPECT_EQ(*status, 255) << p.err();
        EXPECT_NE(p.err().find("Error: No display to show the window on " + c.reason), std::string::npos)
            << p.err();
    }
}

TEST(NoDisplay, TheOffscreenDriverAskedForByNameStillRuns) {
    Process p(
        requiredPath("KESTRUNE_TRACES_FRAME_RATE"),
        {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "offscreen"}});
    auto status = p.waitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "the program kept running";
    EXPECT_EQ(*status, 0) << p.err();
    EXPECT_NE(p.out().find("frameRate"), std::string::npos) << p.out();
}

}  // namespace
