// The real game through a few thousand frames of random input events, window changes included:
// it must come out alive and drawing, and close normally.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "Process.h"
#include "XClient.h"

using namespace std::chrono_literals;

namespace {

// The colours of a grid over the window's 640 x 480 picture.
std::multiset<uint32_t> grid(XClient& x, unsigned long window) {
    std::multiset<uint32_t> colours;
    for (int py = 20; py < 480; py += 40) {
        for (int px = 20; px < 640; px += 40) {
            if (auto c = x.pixel(window, px, py)) colours.insert(*c);
        }
    }
    return colours;
}

TEST(EventStream, TheGameComesThroughARandomEventStreamAliveAndDrawingAndClosesNormally) {
    XClient x;
    Process game(requiredPath("KESTRUNE_EVENT_STREAM"),
                 {{"KESTRUNE_EVENT_SEED", "12"}, {"KESTRUNE_EVENT_FRAMES", "2000"}});
    ASSERT_TRUE(waitUntil(
        [&] { return !game.running() || game.out().find("event stream done") != std::string::npos; }, 150s))
        << "the stream did not end:\n"
        << game.out();
    ASSERT_TRUE(game.running()) << game.err();
    unsigned long window = x.findWindow("Gravelorn", game.pid());
    ASSERT_NE(window, 0u);

    // Drawing: many colours, and a picture that moves on (the planets turn, the shader runs).
    std::multiset<uint32_t> first;
    EXPECT_TRUE(waitUntil(
        [&] { return std::set<uint32_t>((first = grid(x, window)).begin(), first.end()).size() >= 8; }, 10s))
        << "a stalled or blank window";
    EXPECT_TRUE(waitUntil([&] { return grid(x, window) != first; }, 10s)) << "the picture stands still";

    x.requestClose(window);
    auto status = game.waitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "the game did not end when its window was closed";
    EXPECT_EQ(*status, 0) << game.err();
    EXPECT_EQ(game.err().find("ERROR"), std::string::npos) << game.err();
    EXPECT_EQ(game.err().find("runtime error"), std::string::npos) << game.err();
}

}  // namespace
