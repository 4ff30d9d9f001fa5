// The real executables, started as a user would under the X display.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "Process.h"
#include "XClient.h"

using namespace std::chrono_literals;

namespace {

// Generous: the sanitizer build starts slowly.
constexpr auto LONG_WAIT = 30s;

TEST(Program, TheGameDrawsFramesAndExitsWithZeroWhenItsWindowIsClosed) {
    XClient x;
    Process game(requiredPath("KESTRUNE_GAME"));
    unsigned long window = 0;
    ASSERT_TRUE(waitUntil([&] {
        return !game.running() || (window = x.findWindow("Gravelorn", game.pid())) != 0;
    })) << "no window appeared";
    ASSERT_NE(window, 0u) << "the game ended early:\n" << game.err();

    // Frames of the world are being drawn: a grid over the window finds the starfield, planets
    // and the player in many colours, where a stalled or black window would show one or two.
    std::set<uint32_t> colours;
    EXPECT_TRUE(waitUntil([&] {
        colours.clear();
        for (int py = 20; py < 480; py += 40) {
            for (int px = 20; px < 640; px += 40) {
                if (auto c = x.pixel(window, px, py)) colours.insert(*c);
            }
        }
        return colours.size() >= 8;
    })) << colours.size()
        << " colours";
    EXPECT_TRUE(game.running());

    x.requestClose(window);
    auto status = game.waitForExit(LONG_WAIT);
    ASSERT_TRUE(status.has_value()) << "the game did not end when its window was closed";
    EXPECT_EQ(*status, 0) << game.err();
    EXPECT_EQ(game.err().find("Error"), std::string::npos) << game.err();
}

// Started by its path from another folder (as from the repository root), the game finds its
// manifest and files beside the executable; the working directory's own manifest comes first.
TEST(Program, TheGameStartedFromAnotherFolderFindsItsFilesBesideTheExecutable) {
    char folder[] = "/tmp/kestrune-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    {
        XClient x;
        Process game({requiredPath("KESTRUNE_GAME")}, folder, {{"KESTRUNE_NO_MESSAGEBOX", "1"}});
        unsigned long window = 0;
        ASSERT_TRUE(waitUntil([&] {
            return !game.running() || (window = x.findWindow("Gravelorn", game.pid())) != 0;
        })) << "no window appeared";
        ASSERT_NE(window, 0u) << "the game ended early:\n" << game.err();
        std::set<uint32_t> colours;
        EXPECT_TRUE(waitUntil([&] {
            colours.clear();
            for (int py = 20; py < 480; py += 40) {
                for (int px = 20; px < 640; px += 40) {
                    if (auto c = x.pixel(window, px, py)) colours.insert(*c);
                }
            }
            return colours.size() >= 8;
        })) << colours.size()
            << " colours";
        x.requestClose(window);
        auto status = game.waitForExit(LONG_WAIT);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 0) << game.err();
        EXPECT_EQ(game.out().find("Could not load asset manifest"), std::string::npos) << game.out();
    }
    // A manifest in the working directory is the one read, even when it is broken.
    std::ofstream(std::string(folder) + "/manifest") << "not a manifest";
    {
        Process game({requiredPath("KESTRUNE_GAME")}, folder, {{"KESTRUNE_NO_MESSAGEBOX", "1"}});
        auto status = game.waitForExit(LONG_WAIT);
        ASSERT_TRUE(status.has_value()) << "the game ran without its files";
        EXPECT_EQ(*status, 255);
        EXPECT_NE(game.out().find("Could not load asset manifest"), std::string::npos) << game.out();
        EXPECT_NE(game.err().find("asset not found"), std::string::npos) << game.err();
    }
    std::filesystem::remove_all(folder);
}

// Without vsync and with every frame late, each frame is shown while the next one runs: the
// frames still reach the window, the last change included.
TEST(Program, FramesOfALoopRunningFlatOutReachTheWindow) {
    XClient x;
    Process p(requiredPath("KESTRUNE_FLAT_OUT"));
    unsigned long window = 0;
    ASSERT_TRUE(waitUntil([&] { return !p.running() || (window = x.findWindow("Gravelorn", p.pid())) != 0; }))
        << "no window appeared";
    ASSERT_NE(window, 0u) << "the program ended early:\n" << p.err();
    auto centre = [&] { return x.pixel(window, 320, 240).value_or(0); };
    EXPECT_TRUE(waitUntil([&] { return centre() == 0x0000FF; })) << std::hex << centre() << "\n" << p.out();
    EXPECT_TRUE(waitUntil([&] { return centre() == 0x00FF00; })) << std::hex << centre() << "\n" << p.out();
    EXPECT_NE(p.out().find("green"), std::string::npos) << p.out();

    x.requestClose(window);
    auto status = p.waitForExit(LONG_WAIT);
    ASSERT_TRUE(status.has_value()) << "the program did not end when its window was closed";
    EXPECT_EQ(*status, 0) << p.err();
}

TEST(Program, AnExceptionDuringInitEndsWithTheErrorReportAndExitCode255) {
    Process p(requiredPath("KESTRUNE_THROWS_IN_INIT"), {{"KESTRUNE_NO_MESSAGEBOX", "1"}});
    auto status = p.waitForExit(LONG_WAIT);
    ASSERT_TRUE(status.has_value()) << "the program kept running";
    EXPECT_EQ(*status, 255);
    EXPECT_NE(p.err().find("Error"), std::string::npos) << p.err();
    EXPECT_NE(p.err().find("init failed on purpose"), std::string::npos) << p.err();
}

TEST(Program, ARunningProgramReportsAFiniteFrameRate) {
    Process p(requiredPath("KESTRUNE_TRACES_FRAME_RATE"));
    auto status = p.waitForExit(LONG_WAIT);
    ASSERT_TRUE(status.has_value()) << "the program kept running";
    EXPECT_EQ(*status, 0) << p.err();

    std::smatch m;
    const std::string out = p.out();
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(:\d+: frameRate (\S+)\n)"))) << out;
    const double rate = std::stod(m[1]);
    EXPECT_TRUE(std::isfinite(rate)) << m[1];
    EXPECT_GT(rate, 0);
    // Frames are paced at 60 per second: an unpaced loop would report hundreds.
    EXPECT_LT(rate, 90);
}

TEST(Program, KeysTypedIntoTheWindowReachInputWithTheirCodes) {
    XClient x;
    Process p(requiredPath("KESTRUNE_TRACES_KEYS"));
    unsigned long window = 0;
    ASSERT_TRUE(waitUntil([&] { return !p.running() || (window = x.findWindow("Gravelorn", p.pid())) != 0; }))
        << "no window appeared";
    ASSERT_NE(window, 0u) << "the program ended early:\n" << p.err();
    // Real key presses through the X server (XTEST), to the window that has the focus.
    const std::string id = std::to_string(window);
    ASSERT_EQ(
        std::system(("env -u LD_PRELOAD ASAN_OPTIONS=detect_leaks=0 timeout 20 xdotool windowfocus --sync " +
                     id + " key --delay 60 q d space")
                        .c_str()),
        0);

    auto status = p.waitForExit(LONG_WAIT);
    ASSERT_TRUE(status.has_value()) << "not every key arrived:\n" << p.out();
    EXPECT_EQ(*status, 0) << p.err();
    const std::string out = p.out();
    for (const char* line :
         {"pressed 81", "released 81", "pressed 68", "released 68", "pressed 32", "released 32"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << " missing from:\n" << out;
    }
}

}  // namespace
