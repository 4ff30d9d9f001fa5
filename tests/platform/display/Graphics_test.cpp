/*
 * Renders recorded vector commands into small bitmaps and compares pixels with values worked out
 * by hand. The picture tests fill the graphics of the fixture's sprite, render it through drawn
 * and read back colour or alpha. Commands pile up in that one object, so a test with several cases
 * calls clear between them. Many shapes lie on whole pixels, where coverage is full or nothing and
 * exact equality holds; curved edges are probed well inside or outside. One test checks
 * rasterizeVectorLayer against the same drawing route.
 */
#include "kestrune/platform/display/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/Tilesheet.h"
#include "kestrune/platform/pixels/VectorRaster.h"
#include "support/PixelFixtures.h"

using fixtures::near;
using platform::BitmapData;
using platform::Graphics;
using platform::LineScaleMode;
using platform::Matrix;
using platform::Sprite;

namespace {

class VectorDrawTest : public ::testing::Test {
protected:
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
    // Bound to the graphics of the sprite above, so sprite must stay declared first: members are
    // initialised in declaration order.
    Graphics& g = *sprite->graphics;

    // The default background is fully transparent, so after an opaque fill the alpha of a pixel is
    // its coverage.
    std::shared_ptr<BitmapData> drawn(int w, int h, const Matrix* m = nullptr, uint32_t background = 0) {
        auto out = std::make_shared<BitmapData>(w, h, true, background);
        out->draw(*sprite, m);
        return out;
    }
    static int alphaAt(const BitmapData& b, int x, int y) { return int(b.getPixel32(x, y) >> 24); }
};

TEST_F(VectorDrawTest, RecordsCommandsAndCountsVersions) {
    uint64_t v0 = g.version();
    g.lineStyle(1, 0xFFCB6325);
    // The alpha of 2 is out of range and must be stored as 1.0, just as the top byte of the line
    // colour above must be cut off.
    g.beginFill(0xFFFFFFFF, 2);
    g.moveTo(NAN, 0);  // dropped: it cannot be drawn
    g.drawRect(0, 0, 1, 1);
    // Line style, fill and rectangle make three; the NaN move leaves no entry. The check is an
    // ASSERT because the lines below index into the list.
    ASSERT_EQ(g.commands().size(), 3u);
    EXPECT_EQ(std::get<Graphics::LineStyle>(g.commands()[0]).color, 0xCB6325u);
    EXPECT_EQ(std::get<Graphics::SolidFill>(g.commands()[1]).color, 0xFFFFFFu);
    EXPECT_EQ(std::get<Graphics::SolidFill>(g.commands()[1]).alpha, 1.0);
    EXPECT_GT(g.version(), v0);
    uint64_t v1 = g.version();
    // Emptying the list must raise the version too, or a holder of the old number would take the
    // picture for unchanged.
    g.clear();
    EXPECT_TRUE(g.empty());
    EXPECT_GT(g.version(), v1);
}

TEST_F(VectorDrawTest, RectCoversExactlyItsPixels) {
    g.beginFill(0xFF0000);
    g.drawRect(2, 1, 4, 3);
    auto out = drawn(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            ASSERT_EQ(out->getPixel32(x, y), inside ? 0xFFFF0000u : 0u) << x << "," << y;
        }
    // Through a matrix: scaled by 2 and moved by (1, 0).
    g.clear();
    g.beginFill(0x00FF00);
    g.drawRect(0, 0, 2, 2);
    // The 2 by 2 square lands on x 1 to 5 and y 0 to 4, so its last pixel is (4, 3), while (5, 0)
    // and (1, 4) lie just past its edges.
    Matrix m(2, 0, 0, 2, 1, 0);
    auto scaled = drawn(8, 6, &m);
    EXPECT_EQ(scaled->getPixel32(1, 0), 0xFF00FF00u);
    EXPECT_EQ(scaled->getPixel32(4, 3), 0xFF00FF00u);
    EXPECT_EQ(scaled->getPixel32(0, 0), 0u);
    EXPECT_EQ(scaled->getPixel32(5, 0), 0u);
    EXPECT_EQ(scaled->getPixel32(1, 4), 0u);
}

TEST_F(VectorDrawTest, CircleCoverage) {
    g.beginFill(0xFFFFFF);
    g.drawCircle(8, 8, 5);
    auto out = drawn(16, 16);
    double total = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Measured from the pixel's centre, whose corners are about 0.71 away. With radius 5,
            // a pixel nearer than 4.29 is wholly inside and one beyond 5.71 wholly outside; 4.2
            // and 5.8 keep clear of the partly covered ring.
            double d = std::hypot(x + 0.5 - 8, y + 0.5 - 8);
            int a = alphaAt(*out, x, y);
            total += a / 255.0;
            if (d < 4.2) {
                ASSERT_EQ(out->getPixel32(x, y), 0xFFFFFFFFu) << x << "," << y;
            }
            if (d > 5.8) {
                ASSERT_EQ(a, 0) << x << "," << y;
            }
            if (a > 0) {  // the edge keeps straight white
                ASSERT_EQ(out->getPixel32(x, y) & 0xFFFFFF, 0xFFFFFFu);
            }
        }
    // Partial coverage has to add up to the true area, about 78.54, so an edge that is too fat or
    // too thin fails even where no single pixel is checked.
    EXPECT_NEAR(total, std::numbers::pi * 25, 0.5);
}

TEST_F(VectorDrawTest, TranslucentFillKeepsStraightColour) {
    g.beginFill(0xFF0000, 0.5);
    g.drawRect(0, 0, 2, 1);
    auto overNothing = drawn(2, 1);
    // Red stays at FF instead of being halved along with the alpha. Since 0.5 * 255 = 127.5 falls
    // between two byte values, the comparison is near rather than exact.
    EXPECT_TRUE(near(overNothing->getPixel32(0, 0), 0x80FF0000, 1));
    auto overBlue = drawn(2, 1, nullptr, 0xFF0000FF);
    EXPECT_TRUE(near(overBlue->getPixel32(0, 0), 0xFF80007F, 1));
}

TEST_F(VectorDrawTest, LinesThicknessAndScaleModes) {
    g.lineStyle(1, 0xFFFFFF);
    // Centred on 2.5, a line of thickness 1 fills y 2 to 3, exactly row 2. At a whole y it would
    // straddle two rows.
    g.moveTo(0, 2.5);
    g.lineTo(8, 2.5);
    auto thin = drawn(8, 5);
    EXPECT_EQ(thin->getPixel32(4, 2), 0xFFFFFFFFu);
    EXPECT_EQ(alphaAt(*thin, 4, 1), 0);
    EXPECT_EQ(alphaAt(*thin, 4, 3), 0);

    // Scaled by 4: a NORMAL line grows to 4 pixels, a NONE line stays 1 pixel.
    Matrix four(4, 0, 0, 4, 0, 0);
    // The scale moves y 2.5 to 10, so the NORMAL line reaches from 8 to 12, four whole rows.
    for (auto [mode, rows] : {std::pair{LineScaleMode::NORMAL, 4}, std::pair{LineScaleMode::NONE, 1}}) {
        g.clear();
        g.lineStyle(1, 0xFFFFFF, 1, false, mode);
        g.moveTo(0, 2.5);
        g.lineTo(4, 2.5);
        auto out = drawn(16, 20, &four);
        int covered = 0;
        for (int y = 0; y < 20; ++y) covered += alphaAt(*out, 8, y) > 128;
        EXPECT_EQ(covered, rows) << "mode " << int(mode);
    }

    // No thickness means no line; thickness 0 is a hairline.
    g.clear();
    g.lineStyle();
    g.moveTo(0, 2.5);
    g.lineTo(8, 2.5);
    EXPECT_EQ(alphaAt(*drawn(8, 5), 4, 2), 0);
    g.clear();
    g.lineStyle(0, 0xFFFFFF);
    // 2.625 * 4 = 10.5 is the middle of row 10, so a line one pixel wide covers that row alone.
    g.moveTo(0, 2.625);
    g.lineTo(8, 2.625);
    auto hairline = drawn(32, 20, &four);  // one pixel wide at any scale: row 10 only
    EXPECT_EQ(alphaAt(*hairline, 16, 10), 255);
    EXPECT_EQ(alphaAt(*hairline, 16, 9), 0);
    EXPECT_EQ(alphaAt(*hairline, 16, 11), 0);
}

TEST_F(VectorDrawTest, ShapesCurvesAndOpenFills) {
    // A fill left open is drawn; the quadratic bulges to half its control point's height.
    g.beginFill(0xFFFFFF);
    g.moveTo(0, 0);
    // Halfway along, y is 0.5 * 16 = 8 at x 8, so rows 4 and 6 are inside and row 9 is not. Near x
    // 1 the curve is still below 4, which leaves row 6 empty.
    g.curveTo(8, 16, 16, 0);
    g.lineTo(0, 0);
    auto curve = drawn(16, 12);
    EXPECT_EQ(alphaAt(*curve, 8, 4), 255);
    EXPECT_EQ(alphaAt(*curve, 8, 6), 255);
    EXPECT_EQ(alphaAt(*curve, 8, 9), 0);
    EXPECT_EQ(alphaAt(*curve, 1, 6), 0);

    g.clear();
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(0, 0, 12, 12, 8);
    g.endFill();
    auto round = drawn(12, 12);
    EXPECT_EQ(alphaAt(*round, 0, 0), 0);
    EXPECT_EQ(alphaAt(*round, 11, 11), 0);
    EXPECT_EQ(alphaAt(*round, 6, 0), 255);
    EXPECT_EQ(alphaAt(*round, 6, 6), 255);

    g.clear();
    g.beginFill(0xFFFFFF);
    // The numbers are a box, not a centre with radii: the shape fills y 2 to 6, so rows 1 and 6
    // stay empty.
    g.drawEllipse(0, 2, 12, 4);
    auto ellipse = drawn(12, 8);
    EXPECT_EQ(alphaAt(*ellipse, 6, 3), 255);
    EXPECT_EQ(alphaAt(*ellipse, 6, 1), 0);
    EXPECT_EQ(alphaAt(*ellipse, 6, 6), 0);
}

TEST_F(VectorDrawTest, LaterCommandsDrawOverEarlierOnesTilesIncluded) {
    auto sheet = std::make_shared<BitmapData>(2, 2, true, 0xFF00FF00);
    platform::Tilesheet tiles(sheet);
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 6, 1);
    // One tile: position (2, 0), then the source rectangle (0, 0, 2, 1). It covers pixels 2 and 3;
    // green at 2 shows it above the red, and blue at 3 shows the later rectangle above it.
    tiles.drawTiles(g, std::vector<double>{2, 0, 0, 0, 2, 1}, false, platform::Tilesheet::TILE_RECT);
    g.beginFill(0x0000FF);
    g.drawRect(3, 0, 3, 1);
    auto out = drawn(6, 1);
    const uint32_t expected[] = {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(out->getPixel32(x, 0), expected[x]) << x;
}

TEST_F(VectorDrawTest, BitmapFillRepeatsUnsmoothed) {
    auto checker = std::make_shared<BitmapData>(2, 2, true, 0xFF000000);
    checker->setPixel32(1, 0, 0xFFFFFFFF);
    checker->setPixel32(0, 1, 0xFFFFFFFF);
    g.beginBitmapFill(checker, nullptr, true, false);
    g.drawRect(1, 1, 6, 5);
    g.endFill();
    auto out = drawn(8, 8);
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 7; ++x)
            ASSERT_EQ(out->getPixel32(x, y), ((x + y) % 2) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
    EXPECT_EQ(out->getPixel32(0, 0), 0u);
}

TEST_F(VectorDrawTest, LayerMatchesDirectRasterising) {
    g.lineStyle(2, 0x123456, 0.75);
    g.beginFill(0xABCDEF, 0.5);
    g.drawCircle(10, 7, 4.5);
    // Slants and slightly enlarges the circle and moves its centre to (11.25, 11.5), so it stays
    // inside the limit with its stroke and nothing is clipped.
    Matrix m(1, 0.25, -0.25, 1, 3, 2);
    platform::PixelRect limit{0, 0, 30, 20};
    auto layer = platform::rasterizeVectorLayer(g, m, limit);
    ASSERT_TRUE(layer.pixels);
    auto direct = drawn(30, 20, &m);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            // The layer has its own origin and may be smaller than the limit, so target pixels are
            // shifted into it, and those it does not cover count as transparent.
            int lx = x - layer.x, ly = y - layer.y;
            bool inLayer =
                lx >= 0 && ly >= 0 && lx < layer.pixels->get_width() && ly < layer.pixels->get_height();
            uint32_t fromLayer = inLayer ? layer.pixels->getPixel32(lx, ly) : 0;
            ASSERT_EQ(fromLayer, direct->getPixel32(x, y)) << x << "," << y;
        }
    // Nothing to draw, or all of it outside the limit: no layer.
    EXPECT_FALSE(platform::rasterizeVectorLayer(g, Matrix(1, 0, 0, 1, 500, 0), limit).pixels);
    g.clear();
    EXPECT_FALSE(platform::rasterizeVectorLayer(g, m, limit).pixels);
}

}  // namespace
