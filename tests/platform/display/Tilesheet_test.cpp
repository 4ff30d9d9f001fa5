/*
 * Checks how arrays of numbers become textured, coloured quads, and how those quads turn into
 * pixels. The first tests stop at the data: flags fix the length of a record, makeBatch turns
 * records into four vertices per tile, and drawTiles appends the batch to a Graphics as a command.
 * The fixture tests go on to the end, drawing a Sprite that owns such commands into a BitmapData
 * and reading the pixels back. Flags and record must agree in every call, since the flags alone
 * tell how many values a tile takes and what they mean.
 */
#include "kestrune/platform/display/Tilesheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/display/Sprite.h"
#include "support/PixelFixtures.h"

using fixtures::near;
using fixtures::pattern;
using fixtures::patternPixel;
using platform::BitmapData;
using platform::Graphics;
using platform::Matrix;
using platform::Point;
using platform::Rectangle;
using platform::Sprite;
using platform::TileBatch;
using platform::TileBlend;
using platform::Tilesheet;

namespace {

// A record under these flags has 14 values: x, y, the source rectangle (x, y, width, height), the
// matrix a, b, c, d, then red, green, blue and alpha.
constexpr int32_t kEngineFlags =
    Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_RECT;  // 60

// Both steps throw on a mismatch: at() when there is no command i, std::get when that command is
// not a tile batch. The reference points into g, so it must not be used after g's commands change.
const TileBatch& batchAt(const Graphics& g, size_t i) {
    return std::get<Graphics::Tiles>(g.commands().at(i)).batch;
}

TEST(Tilesheet, RecordLengthAndBlendFollowTheFlags) {
    // Each pair is flags and values per tile. The base is 3: x, y, index. A rectangle replaces the
    // index by four values (32 gives 6), and a matrix adds four (16 gives 7). The matrix also
    // displaces scale and rotation, so 19 is still 7 and not 9. Blend bits add no values.
    const std::pair<int32_t, int32_t> lengths[] = {
        {0, 3},   {1, 4},  {3, 5},  {60, 14}, {56, 11},          {52, 13},
        {48, 10}, {16, 7}, {19, 7}, {32, 6},  {60 | 0x20000, 14}};
    for (auto [flags, len] : lengths) EXPECT_EQ(Tilesheet::recordLength(flags), len) << flags;
    EXPECT_EQ(Tilesheet::blendOf(60), TileBlend::NORMAL);
    EXPECT_EQ(Tilesheet::blendOf(60 | Tilesheet::TILE_BLEND_ADD), TileBlend::ADD);
    EXPECT_EQ(Tilesheet::blendOf(60 | Tilesheet::TILE_BLEND_MULTIPLY), TileBlend::MULTIPLY);
    EXPECT_EQ(Tilesheet::blendOf(60 | Tilesheet::TILE_BLEND_SCREEN), TileBlend::SCREEN);
}

// The engine reuses one array per sheet: after a flush it writes the next tiles over the old
// ones. Each call must keep what the array held at the call.
TEST(Tilesheet, DrawTilesCopiesItsDataAtTheCall) {
    auto bitmapA = std::make_shared<BitmapData>(32, 32, true, 0);
    auto bitmapB = std::make_shared<BitmapData>(16, 16, true, 0);
    Tilesheet a(bitmapA), b(bitmapB);
    Graphics g;
    std::vector<double> dataA = {1, 2, 0, 0, 8, 8, 1, 0, 0, 1, 1, 1, 1, 1,
                                 3, 4, 8, 0, 8, 8, 1, 0, 0, 1, 1, 1, 1, 1};
    std::vector<double> dataB = {5, 6, 0, 0, 4, 4, 1, 0, 0, 1, 1, 1, 1, 1};
    // The count is in values, not tiles: 28 / 14 = 2 tiles.
    a.drawTiles(g, dataA, false, kEngineFlags, 28);
    b.drawTiles(g, dataB, true, kEngineFlags, 14);
    dataA[0] = 70;  // the second period of A starts again at index 0
    dataA[1] = 80;
    // The array still holds the old second record; the count of 14 keeps it out of this batch.
    a.drawTiles(g, dataA, false, kEngineFlags, 14);
    // Written after the last call, so a batch that still read from the arrays would show -1 below.
    dataA[0] = dataA[1] = -1;
    dataB[0] = -1;

    // The two batches of sheet A stay separate with B between them, which keeps the drawing order.
    ASSERT_EQ(g.commands().size(), 3u);
    const TileBatch& first = batchAt(g, 0);
    const TileBatch& second = batchAt(g, 1);
    const TileBatch& third = batchAt(g, 2);
    EXPECT_EQ(first.texture, bitmapA);
    EXPECT_EQ(second.texture, bitmapB);
    EXPECT_EQ(third.texture, bitmapA);
    EXPECT_EQ(first.tileCount(), 2u);
    EXPECT_EQ(second.tileCount(), 1u);
    EXPECT_EQ(third.tileCount(), 1u);
    EXPECT_FALSE(first.smooth);
    EXPECT_TRUE(second.smooth);
    EXPECT_EQ(first.vertices[0].x, 1);
    EXPECT_EQ(first.vertices[0].y, 2);
    // Each tile has four vertices, so index 4 is the first corner of the second tile.
    EXPECT_EQ(first.vertices[4].x, 3);
    EXPECT_EQ(first.vertices[4].u, 8);
    EXPECT_EQ(second.vertices[0].x, 5);
    EXPECT_EQ(third.vertices[0].x, 70);
    EXPECT_EQ(third.vertices[0].y, 80);
}

// Corners run top-left, top-right, bottom-right, bottom-left as seen in the source, and keep that
// order when the matrix turns or mirrors them. An offset (dx, dy) lands at x + a*dx + c*dy, y +
// b*dx + d*dy. In the skew case (4, 2) gives 100 + 4 - 0.5 = 103.5 and 50 + 2 + 4 = 56.
struct CornerCase {
    const char* name;
    double a, b, c, d;
    Point corners[4];  // of the rectangle (10, 20, 4, 2) placed at (100, 50)
};

TEST(Tilesheet, CornersFollowTheTwoByTwoMatrix) {
    // In floating point this is a tiny number rather than 0, one reason the positions are compared
    // with a tolerance.
    const double c90 = std::cos(std::numbers::pi / 2);
    const CornerCase cases[] = {
        {"identity", 1, 0, 0, 1, {{100, 50}, {104, 50}, {104, 52}, {100, 52}}},
        {"scale 2 x 3", 2, 0, 0, 3, {{100, 50}, {108, 50}, {108, 56}, {100, 56}}},
        // the engine's 90 degree turn: a = cos, b = -sin, c = sin, d = cos
        {"turn 90", c90, -1, 1, c90, {{100, 50}, {100, 46}, {102, 46}, {102, 50}}},
        {"mirror", -1, 0, 0, 1, {{100, 50}, {96, 50}, {96, 52}, {100, 52}}},
        {"skew", 1, 0.5, -0.25, 2, {{100, 50}, {104, 52}, {103.5, 56}, {99.5, 54}}},
    };
    Tilesheet sheet(std::make_shared<BitmapData>(64, 64, true, 0));
    for (const CornerCase& c : cases) {
        std::vector<double> record = {100, 50, 10, 20, 4, 2, c.a, c.b, c.c, c.d, 0.25, 0.5, 0.75, 0.5};
        TileBatch batch = sheet.makeBatch(record, false, kEngineFlags);
        ASSERT_EQ(batch.vertices.size(), 4u) << c.name;
        // Texture coordinates are in sheet pixels and ignore the matrix; the far edge is start
        // plus size, 10 + 4 = 14.
        const Point uv[4] = {{10, 20}, {14, 20}, {14, 22}, {10, 22}};
        for (int k = 0; k < 4; ++k) {
            const auto& v = batch.vertices[k];
            EXPECT_NEAR(v.x, c.corners[k].x, 1e-4) << c.name << " corner " << k;
            EXPECT_NEAR(v.y, c.corners[k].y, 1e-4) << c.name << " corner " << k;
            EXPECT_EQ(v.u, uv[k].x);
            EXPECT_EQ(v.v, uv[k].y);
            // The colour values in the record are exact in binary, so float equality holds.
            EXPECT_EQ(v.r, 0.25f);
            EXPECT_EQ(v.g, 0.5f);
            EXPECT_EQ(v.b, 0.75f);
            EXPECT_EQ(v.a, 0.5f);
        }
    }
}

TEST(Tilesheet, IndexedTilesTurnAndScaleAboutTheirCentre) {
    Tilesheet sheet(std::make_shared<BitmapData>(64, 64, true, 0));
    EXPECT_EQ(sheet.addTileRect(Rectangle(30, 0, 4, 4)), 0);
    Point centre(5, 2);
    EXPECT_EQ(sheet.addTileRect(Rectangle(0, 0, 10, 4), &centre), 1);
    // x, y, index, scale, rotation: a quarter turn, clockwise on screen, at scale 2
    TileBatch turned = sheet.makeBatch(std::vector<double>{50, 60, 1, 2, std::numbers::pi / 2}, true, 3);
    ASSERT_EQ(turned.vertices.size(), 4u);
    // The top-left corner lies (-5, -2) from the centre, (-10, -4) after scaling. The turn maps
    // (x, y) to (-y, x), giving (4, -10), so the corner lands at (54, 50).
    const Point expected[4] = {{54, 50}, {54, 70}, {46, 70}, {46, 50}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(turned.vertices[k].x, expected[k].x, 1e-4) << k;
        EXPECT_NEAR(turned.vertices[k].y, expected[k].y, 1e-4) << k;
        // Without the colour and alpha flags each factor is 1, which leaves the texel as it is.
        EXPECT_EQ(turned.vertices[k].r, 1.0f);
        EXPECT_EQ(turned.vertices[k].a, 1.0f);
    }
    // Without a centre the pivot is the rectangle's top-left corner.
    TileBatch plain = sheet.makeBatch(std::vector<double>{7, 8, 0}, false, 0);
    ASSERT_EQ(plain.vertices.size(), 4u);
    EXPECT_EQ(plain.vertices[0].x, 7);
    EXPECT_EQ(plain.vertices[2].x, 11);
    EXPECT_EQ(plain.vertices[2].y, 12);
    EXPECT_EQ(plain.vertices[2].u, 34);
}

// A bad record drops only its own tile; the good one after it must still be found at the right
// offset.
TEST(Tilesheet, BadRecordsAreSkipped) {
    Tilesheet sheet(std::make_shared<BitmapData>(8, 8, true, 0));
    sheet.addTileRect(Rectangle(0, 0, 2, 2));
    const std::vector<double> records = {
        1,   1, 0,    // good
        1,   1, 5,    // unknown index
        1,   1, -1,   // negative index
        1,   1, NAN,  // not an index
        NAN, 1, 0,    // position not finite
        2,   2, 0,    // good
        3,   3,       // trailing partial record
    };
    EXPECT_EQ(sheet.makeBatch(records, false, 0).tileCount(), 2u);
    // Three values are exactly one record; the two in the next check are less than one and give no
    // tile.
    EXPECT_EQ(sheet.makeBatch(records, false, 0, 3).tileCount(), 1u);
    EXPECT_EQ(sheet.makeBatch(records, false, 0, 2).tileCount(), 0u);
    // The rectangle is 0 wide and 3 high, so it has no area to draw.
    EXPECT_EQ(sheet.makeBatch(std::vector<double>{0, 0, 0, 0, 0, 3}, false, Tilesheet::TILE_RECT).tileCount(),
              0u);

    Graphics g;
    sheet.drawTiles(g, records, false, 0, 0);  // nothing to draw: nothing recorded
    Tilesheet none(nullptr);
    none.drawTiles(g, records, false, 0);
    EXPECT_TRUE(g.empty());
}

class TileDrawTest : public ::testing::Test {
protected:
    // Must be declared before sheet, whose initialiser reads it.
    std::shared_ptr<BitmapData> sheetPixels = pattern(4, 4);
    Tilesheet sheet{sheetPixels};
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();

    std::shared_ptr<BitmapData> draw(std::vector<double> record, int32_t flags, bool smooth, int w, int h,
                                     uint32_t background = 0) {
        // Without this, a second call in the same test would draw the earlier tile as well.
        sprite->graphics->clear();
        sheet.drawTiles(*sprite->graphics, record, smooth, flags);
        auto out = std::make_shared<BitmapData>(w, h, true, background);
        out->draw(*sprite);
        return out;
    }
};

TEST_F(TileDrawTest, CopiesTheRectangleAndMirrorsExactly) {
    auto out = draw({3, 3, 1, 1, 2, 2, 1, 0, 0, 1}, 48, false, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 3 && x < 5 && y >= 3 && y < 5;
            // Source pixel (1, 1) lands on (3, 3), hence the shift by 2. Pixels outside the tile
            // must stay fully transparent.
            ASSERT_EQ(out->getPixel32(x, y), inside ? patternPixel(x - 2, y - 2) : 0u) << x << "," << y;
        }
    // a = -1 mirrors about the tile's origin: columns reverse to the left of x.
    auto mirrored = draw({4, 0, 0, 0, 4, 4, -1, 0, 0, 1}, 48, false, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(mirrored->getPixel32(x, y), patternPixel(3 - x, y));
}

TEST_F(TileDrawTest, ColourAndAlphaMultiplyTheTexel) {
    auto out = draw({0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0.5, 1, 0, 0.5}, kEngineFlags, false, 1, 1);
    uint32_t t = patternPixel(0, 0);  // 0xFF0A0A33
    // Red is halved, green kept, blue removed, and 0xFF * 0.5 gives alpha 0x7F. The result is
    // straight colour: red and green are not scaled by the alpha.
    uint32_t expected = 0x7F000000u | (((t >> 16) & 0xFF) / 2) << 16 | (t & 0xFF00);
    EXPECT_TRUE(near(out->getPixel32(0, 0), expected, 1));
}

TEST_F(TileDrawTest, BlendBitsChooseTheBlend) {
    auto white = std::make_shared<BitmapData>(1, 1, true, 0xFF808080);
    Tilesheet grey(white);
    // Source 0x80 over background 0x40: add gives 0xC0, multiply 128 * 64 / 255 = 32 (0x20),
    // screen 128 + 64 - 32 = 160 (0xA0).
    const std::pair<int32_t, uint32_t> cases[] = {
        {Tilesheet::TILE_BLEND_NORMAL, 0xFF808080},
        {Tilesheet::TILE_BLEND_ADD, 0xFFC0C0C0},
        {Tilesheet::TILE_BLEND_MULTIPLY, 0xFF202020},
        {Tilesheet::TILE_BLEND_SCREEN, 0xFFA0A0A0},
    };
    for (auto [bits, expected] : cases) {
        sprite->graphics->clear();
        grey.drawTiles(*sprite->graphics, std::vector<double>{0, 0, 0, 0, 1, 1, 1, 0, 0, 1}, false,
                       48 | bits);
        auto out = std::make_shared<BitmapData>(1, 1, true, 0xFF404040);
        out->draw(*sprite);
        EXPECT_TRUE(near(out->getPixel32(0, 0), expected, 1)) << std::hex << bits;
    }
}

TEST_F(TileDrawTest, SmoothFiltersNearestDoesNot) {
    auto blackWhite = std::make_shared<BitmapData>(2, 1, true, 0xFF000000);
    blackWhite->setPixel32(1, 0, 0xFFFFFFFF);
    Tilesheet bw(blackWhite);
    // The two pixels are stretched by 4 to fill the eight columns, so filtering has room to show
    // at the seam.
    std::vector<double> record = {0, 0, 0, 0, 2, 1, 4, 0, 0, 1};
    for (bool smooth : {false, true}) {
        sprite->graphics->clear();
        bw.drawTiles(*sprite->graphics, record, smooth, 48);
        auto out = std::make_shared<BitmapData>(8, 1, true, 0);
        out->draw(*sprite);
        int greys = 0;
        for (int x = 0; x < 8; ++x) {
            uint32_t v = out->getPixel(x, 0) & 0xFF;
            // Nearest sampling can yield only 0 or 0xFF; a value between them proves that
            // neighbours were mixed.
            greys += v != 0 && v != 0xFF;
        }
        EXPECT_EQ(greys > 0, smooth);
    }
}

TEST_F(TileDrawTest, SpriteTransformMovesItsTiles) {
    auto child = std::make_shared<Sprite>();
    child->x = 2;
    child->y = 1;
    // The tile sits at the child's own origin, so only the child's x and y can bring it to (2, 1).
    sheet.drawTiles(*child->graphics, std::vector<double>{0, 0, 0, 0, 1, 1}, false, Tilesheet::TILE_RECT);
    sprite->addChild(child);
    auto out = std::make_shared<BitmapData>(4, 4, true, 0);
    out->draw(*sprite);
    EXPECT_EQ(out->getPixel32(2, 1), patternPixel(0, 0));
    EXPECT_EQ(out->getPixel32(0, 0), 0u);
}

}  // namespace
