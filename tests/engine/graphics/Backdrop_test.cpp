/*
 * Checks how Backdrop tiles a texture over the screen and how Canvas splits a large drawing
 * surface into pieces. Both choose their path when they are built: in buffer mode blit is set and
 * render copies pixels into a bitmap, which the tests sample, while in hardware mode renderAtlas
 * writes tile records of 14 numbers into the atlas's _data, which the tests read back. The render
 * mode is global state set by start, so it has to be in place before a Backdrop or Canvas is
 * constructed.
 */
#include "kestrune/engine/graphics/Backdrop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "kestrune/engine/graphics/Canvas.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "support/GraphicsFixture.h"

namespace kestrune::graphics {
namespace {

using atlas::Atlas;
using atlas::AtlasData;
using platform::BitmapData;
using platform::Point;
using platform::Rectangle;

// Each test runs once per render mode, on a 100 by 80 texture whose unequal sides reveal a mix-up
// of width and height.
class BackdropTest : public ::testing::TestWithParam<RenderMode>, protected testing_support::GraphicsFixture {
protected:
    void SetUp() override {
        start(GetParam());
        assets["gfx/bg.png"] = gradient(100, 80);
    }
    void TearDown() override { stop(); }
};

TEST_P(BackdropTest, WrappedPositionLiesWithinOneTextureBeforeThePoint) {
    struct Case {
        double camX, camY, scroll, x;
        bool repeatX;
        // The wanted position is x - camera * scroll, brought into the range above -size up to and
        // including 0. For camera 250 that is -250, which wraps to -50 for width 100; for camera
        // -30 it is 30, which becomes -70. An exact multiple such as -200 gives 0, not -100.
        // Without repeatX the -250 stays as it is.
        double wantX, wantY;
    } cases[] = {
        {250, 30, 1, 0, true, -50, -30},
        {30, 0, 1, 0, true, -30, 0},
        {-30, 0, 1, 0, true, -70, 0},
        {0, 0, 1, 0, true, 0, 0},
        {2000, 0, 0.1, 0, true, 0, 0},
        {250, 0, 1, 0, false, -250, 0},
        {0, 0, 1, 130, true, -70, 0},
        // Down the screen the wrap is by the texture's height (80), not its width.
        {250, 250, 1, 0, true, -50, -10},
        {0, -30, 1, 0, true, 0, -50},
        {0, 170, 0.5, 0, true, 0, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camX << "," << c.camY << " scroll " << c.scroll);
        Backdrop bd("gfx/bg.png", c.repeatX, true);
        bd.scrollX = bd.scrollY = c.scroll;
        bd.x = c.x;
        // A repeated side is the screen plus one texture, 640 + 100 and 480 + 80, so that a start
        // shifted left or up by almost a whole texture still reaches the far edge.
        EXPECT_EQ(bd.get_width(), c.repeatX ? 740 : 100);
        EXPECT_EQ(bd.get_height(), 560);
        Point point(0, 0), camera(c.camX, c.camY);
        if (bd.blit) {
            // The canvas's top-left lands on the wrapped position.
            auto target = std::make_shared<BitmapData>(640, 480, true, 0);
            bd.render(target, point, camera);
            EXPECT_EQ(bd.x, c.x);  // restored after drawing
            // (u, v) is the canvas pixel that lands on screen pixel (5, 5): with wantX -50, u is
            // 55. In the unrepeated case u is 255, past the width of 100, so the target must stay
            // empty there.
            const int X = 5, Y = 5, u = X - static_cast<int>(c.wantX), v = Y - static_cast<int>(c.wantY);
            uint32_t want = u < bd.get_width() ? assets["gfx/bg.png"]->getPixel32(u % 100, v % 80) : 0;
            EXPECT_EQ(target->getPixel32(X, Y), want);
        } else {
            // The hardware path leaves the position it worked out in _point, so it can be compared
            // directly.
            bd.renderAtlas(0, point, camera);
            EXPECT_EQ(bd._point.x, c.wantX);
            EXPECT_EQ(bd._point.y, c.wantY);
            // Leaves no atlas active when the next case begins.
            AtlasData::set_active(nullptr);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, BackdropTest, ::testing::Values(RenderMode::BUFFER, RenderMode::HARDWARE),
                         [](const auto& info) {
                             // Gives the two instances readable name suffixes in place of index
                             // numbers.
                             return info.param == RenderMode::BUFFER ? "Buffer" : "Hardware";
                         });

// Has no SetUp because each test starts its own mode and window size. TearDown also covers a test
// that returns early on a failed ASSERT; after the grid test, stop runs a second time.
class BackdropTilesTest : public ::testing::Test, protected testing_support::GraphicsFixture {
protected:
    void TearDown() override { stop(); }
};

TEST_F(BackdropTilesTest, HardwareGridCoversTheCanvasAndAbuts) {
    struct Case {
        int32_t windowW, windowH, texW, texH;
        size_t tiles;
    } cases[] = {{640, 480, 100, 80, 8 * 7}, {1280, 960, 100, 80, 8 * 7}, {640, 480, 1000, 1000, 2 * 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowW << " " << c.texW);
        start(RenderMode::HARDWARE, c.windowW, c.windowH);
        auto data = AtlasData::create(gradient(c.texW, c.texH));
        Backdrop bd(Atlas::loadImageAsRegion(data));
        EXPECT_FALSE(bd.blit);
        Point point(0, 0), camera(30, 20);
        bd.renderAtlas(0, point, camera);
        const double fs = c.windowW / 640.0;
        ASSERT_EQ(static_cast<size_t>(data->_dataIndex), c.tiles * 14);
        // The sets drop repeats and sort, leaving one entry per column and one per row.
        std::set<double> xs, ys;
        for (size_t t = 0; t < c.tiles; ++t) {
            const double* r = data->_data.data() + t * 14;
            xs.insert(r[0]);
            ys.insert(r[1]);
            // Entries 6 and 9 are the horizontal and vertical scale of the tile.
            EXPECT_EQ(r[6], fs);
            EXPECT_EQ(r[9], fs);
        }
        EXPECT_EQ(*xs.begin(), -30 * fs);
        EXPECT_EQ(*ys.begin(), -20 * fs);
        // Neighbours are one texture (in window pixels) apart: no gaps, no overlaps.
        for (auto it = std::next(xs.begin()); it != xs.end(); ++it)
            EXPECT_EQ(*it - *std::prev(it), c.texW * fs);
        for (auto it = std::next(ys.begin()); it != ys.end(); ++it)
            EXPECT_EQ(*it - *std::prev(it), c.texH * fs);
        // Ends this window before the next case starts one of another size.
        stop();
    }
}

TEST_F(BackdropTilesTest, TextureUnderOnePixelStillEndsTheGrid) {
    start(RenderMode::HARDWARE);
    // At this scale the texture of 2 covers half a window pixel. A step cut down to zero would
    // never reach the end of the grid.
    Kes::screen->fullScaleX = Kes::screen->fullScaleY = 0.25;
    auto data = AtlasData::create(gradient(2, 2));
    Backdrop bd(Atlas::loadImageAsRegion(data), true, false);
    Point point, camera;
    bd.renderAtlas(0, point, camera);
    // (640 + 2) * 0.25 window pixels wide, one pixel a step; one row of 2 * 0.25 < 1 pixel.
    EXPECT_EQ(data->_dataIndex, 161 * 14);
}

TEST_F(BackdropTilesTest, SourcesWithoutPixelsAreRefused) {
    start(RenderMode::BUFFER);
    EXPECT_THROW(Backdrop("gfx/none.png"), std::runtime_error);
    auto data = AtlasData::create(gradient(4, 4));
    // This region exists but is narrower than one pixel, which is a different error from an asset
    // that can't be found.
    auto empty = std::make_shared<atlas::AtlasRegion>(data, std::make_shared<Rectangle>(0, 0, 0.5, 4));
    EXPECT_THROW(Backdrop(ImageType::fromAtlasRegion(empty)), std::invalid_argument);
}

TEST_F(BackdropTilesTest, SoftwareBackdropRepeatsTheTextureOverTheScreen) {
    start(RenderMode::BUFFER);
    auto tex = gradient(100, 80);
    Backdrop bd(tex);
    ASSERT_TRUE(bd.blit);
    auto target = std::make_shared<BitmapData>(640, 480, true, 0);
    Point point, camera(250, 30);
    bd.render(target, point, camera);
    // The camera shifts the texture: screen pixel (0, 0) shows texel (50, 30), and (639, 479)
    // shows (89, 29). The two corners prove that the whole screen is covered.
    for (auto [x, y] : {std::pair{0, 0}, {639, 479}, {321, 100}}) {
        EXPECT_EQ(target->getPixel32(x, y), tex->getPixel32((x + 250) % 100, (y + 30) % 80)) << x << "," << y;
    }
}

class CanvasTest : public ::testing::Test, protected testing_support::GraphicsFixture {
protected:
    void SetUp() override { start(RenderMode::BUFFER); }
    void TearDown() override { stop(); }
};

TEST_F(CanvasTest, PiecesOfAtMost4000RowByRow) {
    Canvas big(4500, 9000);
    EXPECT_TRUE(big.blit);
    ASSERT_EQ(big._buffers.size(), 6u);
    EXPECT_EQ(big._refWidth, 2);
    EXPECT_EQ(big._refHeight, 3);
    int widths[] = {4000, 500, 4000, 500, 4000, 500}, heights[] = {4000, 4000, 4000, 4000, 1000, 1000};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(big._buffers[k]->get_width(), widths[k]) << k;
        EXPECT_EQ(big._buffers[k]->get_height(), heights[k]) << k;
        // _ref is a small map with one pixel per piece, holding that piece's index in _buffers:
        // column 1, row 2 holds 5.
        EXPECT_EQ(big._ref->getPixel(k % 2, k / 2), static_cast<uint32_t>(k));
    }
    // An exact multiple of 4000 must not add an empty third piece.
    Canvas wide(8000, 100);
    ASSERT_EQ(wide._buffers.size(), 2u);
    EXPECT_EQ(wide._buffers[1]->get_width(), 4000);
    auto tex = gradient(8, 8);
    // x 4100 falls into the second piece at 4100 - 4000 = 100, and the first piece stays
    // untouched.
    wide.draw(4100, 10, *tex);
    EXPECT_EQ(wide._buffers[1]->getPixel32(100, 10), tex->getPixel32(0, 0));
    EXPECT_EQ(wide._buffers[0]->getPixel32(3999, 10), 0u);
    // A size of zero or less gives a canvas without pieces, on which fill and render must simply
    // return.
    for (auto [w, h] : {std::pair{0, 0}, {-5, 10}, {10, 0}}) {
        Canvas none(w, h);
        EXPECT_TRUE(none._buffers.empty());
        none.fill(Rectangle(0, 0, 5, 5), 0xFF0000);
        auto target = std::make_shared<BitmapData>(4, 4, true, 0);
        Point p, c;
        none.render(target, p, c);
    }
}

TEST_F(CanvasTest, FillValues) {
    struct Case {
        uint32_t color;
        // An empty value means the call leaves alpha out, which tests the default of full opacity.
        std::optional<double> alpha;
        // Alpha is scaled to 255 and cut, so 0.5 gives 127 or 0x7F; 2 is held to 0xFF.
        uint32_t stored;
    } cases[] = {{0x123456, 0.5, 0x7F123456},
                 {0x123456, 0, 0},
                 {0xFF0000, std::nullopt, 0xFFFF0000},
                 {0x00FF00, 1, 0xFF00FF00},
                 {0x0000FF, 2, 0xFF0000FF}};
    for (const auto& c : cases) {
        Canvas canvas(4, 4);
        if (c.alpha) {
            canvas.fill(Rectangle(0, 0, 4, 4), c.color, *c.alpha);
        } else {
            canvas.fill(Rectangle(0, 0, 4, 4), c.color);
        }
        EXPECT_EQ(canvas._buffers[0]->getPixel32(1, 1), c.stored) << std::hex << c.color;
        // drawRect is compared at full alpha, where it must store the same value as fill.
        if (!c.alpha || *c.alpha >= 1) {
            Canvas rect(4, 4);
            rect.drawRect(Rectangle(0, 0, 4, 4), c.color, c.alpha);
            EXPECT_EQ(rect._buffers[0]->getPixel32(1, 1), c.stored);
        }
    }
    Canvas canvas(4, 4);
    EXPECT_EQ(canvas.set_alpha(2), 1);
    EXPECT_EQ(canvas.set_alpha(-1), 0);
    // Alpha has to be back at 1, since the missing tint expected below needs full alpha as well as
    // white.
    canvas.set_alpha(1);
    EXPECT_EQ(canvas.set_color(0x1FFFFFF), 0xFFFFFFu);
    EXPECT_EQ(canvas._tint, nullptr);
}

TEST_F(CanvasTest, ScaledCanvasShowsLaterChanges) {
    Canvas canvas(4, 4);
    canvas.fill(Rectangle(0, 0, 4, 4), 0xFF0000);
    // The 4 by 4 canvas now covers 8 by 8, so (7, 7) is its last pixel. The second render must
    // show the new blue and not a scaled copy kept from the first.
    canvas.scale = 2;
    auto target = std::make_shared<BitmapData>(16, 16, true, 0);
    Point p, c;
    canvas.render(target, p, c);
    EXPECT_EQ(target->getPixel32(7, 7), 0xFFFF0000u);
    canvas.fill(Rectangle(0, 0, 4, 4), 0x0000FF);
    canvas.render(target, p, c);
    EXPECT_EQ(target->getPixel32(7, 7), 0xFF0000FFu);
    canvas.scale = 0.1;  // under one pixel: nothing to draw, no empty bitmap asked for
    canvas.render(target, p, c);
    canvas.scale = -1;
    canvas.render(target, p, c);
}

TEST_F(CanvasTest, HardwareCanvasHasNoPieces) {
    // The fixture started in buffer mode; the switch works because the canvas looks at the mode
    // when it is built.
    Kes::renderMode = RenderMode::HARDWARE;
    Canvas canvas(100, 100);
    EXPECT_FALSE(canvas.blit);
    EXPECT_TRUE(canvas._buffers.empty());
    canvas.fill(Rectangle(0, 0, 5, 5), 0xFF0000);
}

}  // namespace
}  // namespace kestrune::graphics
