// The "Error" box of a fatal error at start-up (the real game, a picture missing), closed the
// ways a user closes it: the program ends with -1 (255) once the box is gone, whichever way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Process.h"
#include "XClient.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A shell command line with xdotool and its own time limit (sh: the box's size is read first).
int shell(const std::string& command) {
    return std::system(
        ("env -u LD_PRELOAD ASAN_OPTIONS=detect_leaks=0 timeout 10 sh -c '" + command + "'").c_str());
}

TEST(ErrorBox, ClosingTheBoxEndsTheProgramWithMinusOneWhicheverWayItIsClosed) {
    const fs::path game = requiredPath("KESTRUNE_GAME");
    const fs::path copy = fs::temp_directory_path() / ("kes-errorbox-" + std::to_string(getpid()));
    fs::remove_all(copy);
    fs::copy(game.parent_path(), copy, fs::copy_options::recursive);
    fs::remove(copy / "graphics" / "bg1.png");

    struct Case {
        const char* how;
        std::function<void(XClient&, unsigned long)> close;
    };
    const Case cases[] = {
        {"OK clicked",
         [](XClient&, unsigned long box) {
             const std::string id = std::to_string(box);
             // The button sits centred along the bottom edge.
             ASSERT_EQ(
                 shell("eval $(xdotool getwindowgeometry --shell " + id + "); xdotool mousemove --window " +
                       id + " $((WIDTH / 2)) $((HEIGHT - 28)) click 1"),
                 0);
         }},
        {"Return pressed",
         [](XClient&, unsigned long box) {
             ASSERT_EQ(shell("xdotool windowfocus --sync " + std::to_string(box) + " key Return"), 0);
         }},
        {"Escape pressed",
         [](XClient&, unsigned long box) {
             ASSERT_EQ(shell("xdotool windowfocus --sync " + std::to_string(box) + " key Escape"), 0);
         }},
        {"closed by the window manager", [](XClient& x, unsigned long box) { x.requestClose(box); }},
    };
    XClient x;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_EQ(x.findAnyWindow("Error"), 0u) << "a box from before is still up";
        Process p((copy / game.filename()).string());
        unsigned long box = 0;
        ASSERT_TRUE(waitUntil([&] { return !p.running() || (box = x.findAnyWindow("Error")) != 0; }))
            << "no box:\n"
            << p.err();
        ASSERT_NE(box, 0u) << p.err();
        // The box stays up until it is closed.
        ASSERT_FALSE(p.waitForExit(500ms).has_value()) << p.err();

        c.close(x, box);
        auto status = p.waitForExit(10s);
        ASSERT_TRUE(status.has_value()) << "the program did not end when its box was closed";
        EXPECT_EQ(*status, 255) << p.err();
        EXPECT_NE(p.err().find("Error: Backdrop asset not found: \"graphics/bg1.png\""), std::string::npos)
            << p.err();
        EXPECT_EQ(p.err().find("X connection"), std::string::npos) << p.err();
        EXPECT_TRUE(waitUntil([&] { return x.findAnyWindow("Error") == 0; }, 3s))
            << "the box outlived the program";
    }
    fs::remove_all(copy);
}

}  // namespace
