// The example programs in a real window: each one's picture shows what it is about.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Process.h"
#include "XClient.h"

using namespace std::chrono_literals;

namespace {

constexpr int W = 640;
constexpr int H = 480;

// A picture of the window's 640 x 480 pixels.
struct Shot {
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[std::size_t(y) * W + std::size_t(x)]; }
    // Pixels of exactly this colour inside the rectangle.
    int count(uint32_t colour, int x0 = 0, int y0 = 0, int x1 = W, int y1 = H) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += at(x, y) == colour;
        }
        return n;
    }
    // The leftmost and rightmost column holding the colour, or -1.
    std::pair<int, int> columns(uint32_t colour) const {
        int lo = -1, hi = -1;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                if (at(x, y) != colour) continue;
                if (lo < 0 || x < lo) lo = x;
                hi = std::max(hi, x);
            }
        }
        return {lo, hi};
    }
};

int xdotool(const std::string& args) {
    return std::system(("env -u LD_PRELOAD ASAN_OPTIONS=detect_leaks=0 timeout 10 xdotool " + args).c_str());
}

std::string example(const std::string& name) {
    return requiredPath("KESTRUNE_EXAMPLES_DIR") + "/example_" + name;
}

// Runs the example until its picture passes check (or 30 s have passed), then closes its window:
// it must end with 0 and report no error.
void expectPicture(const std::string& name, const std::string& title,
                   const std::function<bool(const Shot&)>& check, const std::vector<std::string>& args = {},
                   const std::string& holdKey = "") {
    XClient x;
    Process p(example(name), {}, args);
    unsigned long window = 0;
    ASSERT_TRUE(waitUntil([&] { return !p.running() || (window = x.findWindow(title, p.pid())) != 0; }))
        << "no window appeared";
    ASSERT_NE(window, 0u) << name << " ended early:\n" << p.out() << p.err();
    if (!holdKey.empty()) {
        EXPECT_EQ(xdotool("windowfocus --sync " + std::to_string(window)), 0);
        EXPECT_EQ(xdotool("keydown " + holdKey), 0);
    }
    Shot shot;
    EXPECT_TRUE(waitUntil([&] {
        auto picture = x.capture(window, W, H);
        if (!picture) return false;
        shot.px = std::move(*picture);
        return check(shot);
    })) << name
        << "'s picture never showed it\n"
        << p.out() << p.err();
    if (!holdKey.empty()) xdotool("keyup " + holdKey);

    x.requestClose(window);
    auto status = p.waitForExit(30s);
    ASSERT_TRUE(status.has_value()) << name << " did not end when its window was closed";
    EXPECT_EQ(*status, 0) << p.err();
    EXPECT_EQ(p.err().find("Error"), std::string::npos) << p.err();
}

TEST(Examples, AMovingImageCrossesTheWindow) {
    int firstLeft = -1;
    expectPicture("moving_image", "Moving image", [&](const Shot& s) {
        auto [left, right] = s.columns(0xFFCC00);
        if (left < 0 || s.at(4, 4) != 0x202040) return false;
        if (firstLeft < 0) firstLeft = left;
        return left != firstLeft;
    });
}

TEST(Examples, TheArrowKeyMovesTheBoxUpToTheGridWallAndNoFurther) {
    expectPicture(
        "keyboard_grid", "Keyboard and a Grid wall",
        [](const Shot& s) {
            // The wall fills column 12 (x 384 to 415) from row 3 to row 11; the box touches it.
            return s.columns(0x40C0FF).second == 383 && s.count(0x808080) == 32 * 32 * 9;
        },
        {}, "Right");
}

TEST(Examples, MarkupColoursTheTaggedWords) {
    expectPicture("text_styles", "Text styles", [](const Shot& s) {
        return s.count(0xFF4040) > 40 && s.count(0x40FF40) > 40 && s.count(0xFFFFFF) > 200;
    });
}

TEST(Examples, EveryEasedSquareRunsInItsOwnRow) {
    int linearFirst = -1;
    expectPicture("tweens_easing", "Tweens and easing", [&](const Shot& s) {
        // Whole squares, one per row, each row the colour of its curve.
        const uint32_t colours[] = {0xFFFFFF, 0xFF4040, 0x40FF40, 0x4080FF};
        for (int row = 0; row < 4; ++row) {
            const int y0 = 80 + 100 * row;
            if (s.count(colours[row], 0, y0, W, y0 + 32) != 32 * 32) return false;
        }
        if (linearFirst < 0) linearFirst = s.columns(0xFFFFFF).first;
        return s.columns(0xFFFFFF).first != linearFirst;
    });
}

TEST(Examples, TheCircleStopsWhereItsMaskMeetsTheBox) {
    expectPicture("masks_colliding", "Masks colliding", [](const Shot& s) {
        const int ballRight = s.columns(0xFFCC00).second;
        // The box begins at x 400; once they touch the background turns green.
        return s.at(4, 4) == 0x206020 && ballRight >= 396 && ballRight < 400 && s.at(420, 240) == 0xC04040;
    });
}

TEST(Examples, TheAtlasRegionsAreDrawnFromOneSheet) {
    expectPicture("texture_atlas", "Texture atlas", [](const Shot& s) {
        return s.count(0xE04040, 160, 176, 224, 240) == 64 * 64 &&
               s.count(0x40E040, 352, 176, 416, 240) == 64 * 64 && s.count(0x000000) == W * H - 2 * 64 * 64;
    });
}

TEST(Examples, TheConsoleShowsItsPanelsOverTheGame) {
    expectPicture("console", "Console", [](const Shot& s) {
        // The game's square, and the console's top bar and output panel where the stage colour was.
        auto covered = [&](int y0, int y1) { return (y1 - y0) * W - s.count(0x202040, 0, y0, W, y1); };
        return s.count(0xFFCC00) == 64 * 64 && covered(0, 20) > 1000 && covered(440, 480) > 1000;
    });
}

TEST(Examples, BothRenderModesDrawTheSamePicture) {
    std::vector<uint32_t> pictures[2];
    const char* modes[] = {"hardware", "buffer"};
    for (int i = 0; i < 2; ++i) {
        expectPicture("render_modes", "Render modes",
                      [&](const Shot& s) {
                          pictures[i] = s.px;
                          return s.count(0xE08020) == 200 * 120 && s.count(0x40FF40) == 120 * 120;
                      },
                      {modes[i]});
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    std::size_t differ = 0;
    std::string first;
    for (std::size_t i = 0; i < pictures[0].size(); ++i) {
        if (pictures[0][i] == pictures[1][i]) continue;
        if (differ++ == 0) {
            std::ostringstream where;
            where << "first at " << i % W << "," << i / W << ": " << std::hex << pictures[0][i] << " against "
                  << pictures[1][i];
            first = where.str();
        }
    }
    // The circle's rim may be blended a little differently; the rest is the same.
    EXPECT_LT(differ, 400u) << differ << " pixels differ, " << first;
}

}  // namespace
