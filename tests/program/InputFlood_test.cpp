// A flood of key presses or clicks through XTest, far faster than any keyboard or mouse, into a
// real window: the program keeps drawing frames while it takes them, and gets every press and
// release, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <regex>
#include <string>

#include "Process.h"
#include "XClient.h"

using namespace std::chrono_literals;

namespace {

// Key presses, or clicks of the left button over the window (each costs SDL two round trips to
// the X server, so fewer of them: 10 000 already held the old loop for seconds).
struct Flood {
    const char* mode;
    int presses;
    friend void PrintTo(const Flood& f, std::ostream* os) {
        *os << (*f.mode ? "clicks " : "keys ") << f.presses;
    }
};
class InputFlood : public ::testing::TestWithParam<Flood> {};

TEST_P(InputFlood, FramesKeepComingAndEveryPressAndReleaseArrivesInTurn) {
    // The flood takes the X server about half a second; taken as it came, it used to hold the
    // loop for seconds without a frame, and lost most releases.
    const int kPresses = GetParam().presses;
    XClient x;
    Process p(requiredPath("KESTRUNE_KEY_FLOOD"));
    unsigned long window = 0;
    ASSERT_TRUE(waitUntil([&] { return !p.running() || (window = x.findWindow("Gravelorn", p.pid())) != 0; }))
        << "no window appeared";
    ASSERT_NE(window, 0u) << "the program ended early:\n" << p.err();
    // Frame gaps count from the tenth frame on: the flood starts once start-up is behind.
    ASSERT_TRUE(waitUntil([&] { return p.out().find("frames 30 ") != std::string::npos; })) << p.out();
    const std::string run = "env -u LD_PRELOAD ASAN_OPTIONS=detect_leaks=0 timeout 60 ";
    const std::string id = std::to_string(window);
    ASSERT_EQ(
        std::system(
            (run + "xdotool windowfocus --sync " + id + " mousemove --window " + id + " 320 240").c_str()),
        0);
    ASSERT_EQ(std::system((run + requiredPath("KESTRUNE_KEY_FLOODER") + " " + GetParam().mode +
                           std::to_string(kPresses))
                              .c_str()),
              0);

    auto status = p.waitForExit(150s);
    ASSERT_TRUE(status.has_value()) << "ESCAPE never arrived:\n" << p.out();
    EXPECT_EQ(*status, 0) << p.err();
    std::smatch m;
    const std::string out = p.out();
    const std::regex line(
        R"(flood presses (\d+) releases (\d+) out of turn (\d+) longest frame gap (\d+) ms)");
    ASSERT_TRUE(std::regex_search(out, m, line)) << out;
    EXPECT_EQ(std::stol(m[1]), kPresses) << out;
    EXPECT_EQ(std::stol(m[2]), kPresses) << out;
    EXPECT_EQ(std::stol(m[3]), 0) << out;
    // Generous: a frame takes milliseconds; the stall it had lasted seconds.
    EXPECT_LT(std::stol(m[4]), 1500) << out;
}

INSTANTIATE_TEST_SUITE_P(KeysAndClicks, InputFlood,
                         ::testing::Values(Flood{"", 40000}, Flood{"clicks ", 20000}),
                         [](const auto& info) { return std::string(*info.param.mode ? "Clicks" : "Keys"); });

}  // namespace
