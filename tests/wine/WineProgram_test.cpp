// The Windows executables under Wine, in the same X display as the Linux programs: the game
// draws, takes Q, D and SPACE and traces its jump to standard output, ends with 0 when its window
// is closed, and shows the "Error" box on a missing picture and ends with -1 (255) once the box is
// closed. A still picture drawn by the Windows build matches the Linux build's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "program/Process.h"
#include "program/XClient.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Wine starts slowly the first time (its prefix), and a Windows program's first frames wait
// for the GL driver.
constexpr auto LONG_WAIT = 60s;

std::string folderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// A Windows program under Wine, in its own folder (where it finds its manifest).
Process underWine(const std::string& exe, const std::string& folder) {
    return Process({requiredPath("KESTRUNE_WINE"), fs::path(exe).filename().string()}, folder);
}

unsigned long waitForWindow(XClient& x, Process& p, const std::string& title) {
    unsigned long window = 0;
    waitUntil([&] { return !p.running() || (window = x.findAnyWindow(title)) != 0; }, LONG_WAIT);
    return window;
}

// Real key events through the X server (XTEST) to the window, which gets the focus first.
void keys(unsigned long window, const std::string& what) {
    const std::string command =
        "timeout 30 xdotool windowfocus --sync " + std::to_string(window) + " " + what + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(WineProgram, TheGameDrawsWalksJumpsAndEndsWithZeroWhenItsWindowIsClosed) {
    XClient x;
    const std::string exe = requiredPath("KESTRUNE_WINDOWS_GAME");
    Process game = underWine(exe, folderOf(exe));
    const unsigned long window = waitForWindow(x, game, "Gravelorn");
    ASSERT_NE(window, 0u) << "no window:\n" << game.err();

    // The world is drawn: a grid over the window finds many colours (starfield, planets, player).
    std::set<uint32_t> colours;
    EXPECT_TRUE(waitUntil(
        [&] {
            colours.clear();
            for (int py = 20; py < 480; py += 40)
                for (int px = 20; px < 640; px += 40)
                    if (auto c = x.pixel(window, px, py)) colours.insert(*c);
            return colours.size() >= 8;
        },
        LONG_WAIT))
        << colours.size() << " colours";

    // Walk both ways, then jump until the jump's trace line arrives (the player has to land on a
    // planet first).
    keys(window, "keydown d sleep 0.7 keyup d keydown q sleep 0.7 keyup q");
    EXPECT_TRUE(waitUntil(
        [&] {
            keys(window, "key --delay 150 space");
            return game.out().find("Player:88: ") != std::string::npos;
        },
        LONG_WAIT))
        << "no jump traced:\n"
        << game.out() << game.err();
    EXPECT_TRUE(game.running());

    x.requestClose(window);
    auto status = game.waitForExit(LONG_WAIT);
    ASSERT_TRUE(status.has_value()) << "the game did not end when its window was closed";
    EXPECT_EQ(*status, 0) << game.err();
}

TEST(WineProgram, AMissingPictureShowsTheErrorBoxAndEndsWithMinusOneOnceItIsClosed) {
    const fs::path exe = requiredPath("KESTRUNE_WINDOWS_GAME");
    const fs::path copy = fs::temp_directory_path() / ("kes-wine-missing-" + std::to_string(getpid()));
    fs::remove_all(copy);
    fs::create_directories(copy);
    fs::create_symlink(exe, copy / exe.filename());
    for (const char* part : {"manifest", "graphics", "shaders"})
        fs::copy(exe.parent_path() / part, copy / part, fs::copy_options::recursive);
    fs::remove(copy / "graphics" / "bg1.png");

    XClient x;
    // The ways a user closes the box: its OK button (Return), and its close button.
    for (const char* way : {"return", "close"}) {
        SCOPED_TRACE(way);
        Process game = underWine(exe.string(), copy.string());
        const unsigned long box = waitForWindow(x, game, "Error");
        ASSERT_NE(box, 0u) << "no box:\n" << game.err();
        EXPECT_TRUE(game.running());
        EXPECT_TRUE(waitUntil([&] { return game.err().find("graphics/bg1.png") != std::string::npos; }, 5s))
            << game.err();
        // The box may still be on its way to the screen when it is found: the user's action is
        // repeated once a second until the program ends.
        EXPECT_TRUE(waitUntil(
            [&] {
                if (std::string(way) == "return") {
                    const std::string command = "timeout 10 xdotool windowfocus --sync " +
                                                std::to_string(box) + " key Return >/dev/null 2>&1";
                    (void)std::system(command.c_str());
                } else {
                    x.requestClose(box);
                }
                return game.waitForExit(1s).has_value();
            },
            LONG_WAIT));
        auto status = game.waitForExit(LONG_WAIT);
        ASSERT_TRUE(status.has_value()) << "the game went on after the box was closed";
        EXPECT_EQ(*status, 255) << game.err();
        EXPECT_TRUE(waitUntil([&] { return x.findAnyWindow("Error") == 0; }, 10s)) << "the box stayed";
    }
    fs::remove_all(copy);
}

// The still picture's window once it traced that it has drawn, then closed (exit 0).
std::vector<uint32_t> stillPicture(XClient& x, Process& p) {
    const unsigned long window = waitForWindow(x, p, "Gravelorn");
    EXPECT_NE(window, 0u) << "no window:\n" << p.err();
    if (!window) return {};
    EXPECT_TRUE(waitUntil([&] { return p.out().find("drawn") != std::string::npos; }, LONG_WAIT)) << p.err();
    std::this_thread::sleep_for(300ms);  // the traced frame has been shown
    auto pixels = x.capture(window, 640, 480);
    x.requestClose(window);
    auto status = p.waitForExit(LONG_WAIT);
    EXPECT_TRUE(status.has_value()) << "it did not end when its window was closed";
    if (status) {
        EXPECT_EQ(*status, 0) << p.err();
    }
    EXPECT_TRUE(waitUntil([&] { return x.findAnyWindow("Gravelorn") == 0; }, 10s));
    return pixels.value_or(std::vector<uint32_t>{});
}

TEST(WineProgram, TheWindowsBuildDrawsTheSamePictureAsTheLinuxBuild) {
    XClient x;
    const std::string linuxStill = requiredPath("KESTRUNE_STILL");
    Process onLinux(linuxStill);
    const std::vector<uint32_t> expected = stillPicture(x, onLinux);
    const std::string windowsStill = requiredPath("KESTRUNE_WINDOWS_STILL");
    Process onWine = underWine(windowsStill, folderOf(windowsStill));
    const std::vector<uint32_t> seen = stillPicture(x, onWine);
    ASSERT_EQ(expected.size(), size_t(640 * 480));
    ASSERT_EQ(seen.size(), expected.size());

    // The picture is there: the backdrop's stars and nebulae, the planet, the player, the text.
    EXPECT_GE(std::set<uint32_t>(expected.begin(), expected.end()).size(), 500u);
    int worst = 0, apart = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        int d = 0;
        for (int shift : {16, 8, 0})
            d = std::max(d, std::abs(int((seen[i] >> shift) & 0xFF) - int((expected[i] >> shift) & 0xFF)));
        worst = std::max(worst, d);
        apart += d > 2;
    }
    // The Windows build draws on a desktop OpenGL context, the Linux build on an ES one: their
    // blending and filtering may round differently by a step or two (as the GL tests of both
    // kinds show), and nothing more.
    EXPECT_EQ(apart, 0) << "worst channel difference " << worst;
}

}  // namespace
