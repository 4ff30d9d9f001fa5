// A sprite's Graphics drawn by the GL renderer, read back and compared with the same stage drawn
// on the CPU (BitmapData::draw of the stage over the stage colour).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/display/Tilesheet.h"
#include "kestrune/platform/gl/GLCheck.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "support/GLContext.h"

using platform::BitmapData;
using platform::BlendMode;
using platform::Rectangle;
using platform::Sprite;
using platform::Stage;
using platform::Tilesheet;

namespace {

// The stage and the window have the same size, so one stage unit is one pixel in both pictures.
constexpr int W = 64;
constexpr int H = 48;
// Without an alpha byte, so that it compares directly with the 0xRRGGBB pixels read back.
constexpr uint32_t STAGE = 0x203040;
constexpr double PI = std::numbers::pi;

// 8 x 8 pixels that all differ; the bottom row is half transparent, one pixel fully.
std::shared_ptr<BitmapData> patternSheet() {
    auto b = std::make_shared<BitmapData>(8, 8, true, 0);
    // Red grows with x and green with y, from 20 to 230 in steps of 30, so a tile that is shifted,
    // mirrored or transposed by mistake cannot pass by symmetry.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint32_t a = y == 7 ? 0x80 : 0xFF;
            b->setPixel32(x, y,
                          (a << 24) | ((30u * x + 20) << 16) | ((30u * y + 20) << 8) | ((x * y * 9u) & 0xFF));
        }
    }
    // A hole inside the tile, through which the background has to show.
    b->setPixel32(3, 3, 0);
    return b;
}

// count covers only pixels beyond the tolerance, while worst is the largest channel difference of
// all pixels, tolerated ones included.
struct Mismatch {
    int count = 0;
    int worst = 0;
    std::string first;
};

class GLRendererSpriteTest : public ::testing::Test {
protected:
    // Declared before the renderer: the context must exist when the renderer is built and, as
    // members are destroyed in reverse order, still exist when it goes.
    GLContext gl{W, H};
    platform::gl::GLRenderer renderer;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(W, H, STAGE);
    std::shared_ptr<BitmapData> sheetPixels = patternSheet();
    Tilesheet sheet{sheetPixels};

    void SetUp() override {
        // Tile ids follow the order of adding: 0 is the whole sheet, 1 the 4 x 3 piece with a
        // centre.
        sheet.addTileRect(Rectangle(0, 0, 8, 8));
        platform::Point centre(2, 1);
        sheet.addTileRect(Rectangle(2, 2, 4, 3), &centre);
    }
    // A frame can look right and still have raised a GL error, so each test ends with this check.
    void TearDown() override { EXPECT_EQ(platform::gl::reportedErrors(), 0); }

    std::shared_ptr<Sprite> addSprite() {
        auto s = std::make_shared<Sprite>();
        stage->addChild(s);
        return s;
    }
    // A new sprite drawing records of one-pixel white tiles with colour multipliers.
    void addWhitePixelTiles(const std::vector<double>& data) {
        auto s = addSprite();
        // This sheet is gone when the function returns, before a frame is drawn, so the renderer
        // has to work from what the Graphics recorded.
        Tilesheet one(std::make_shared<BitmapData>(1, 1, true, 0xFFFFFFFF));
        one.addTileRect(Rectangle(0, 0, 1, 1));
        one.drawTiles(*s->graphics, data, false, Tilesheet::TILE_RGB);
    }
    // The window's pixels after a frame, top row first, as 0xRRGGBB.
    std::vector<uint32_t> renderGL() {
        renderer.render(*stage, W, H);
        std::vector<uint8_t> raw(size_t(W) * H * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        std::vector<uint32_t> out(size_t(W) * H);
        // glReadPixels delivers the bottom row first, so the top row, y = 0, is taken from row 47.
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const uint8_t* p = &raw[(size_t(H - 1 - y) * W + x) * 4];
                out[size_t(y) * W + x] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            }
        }
        return out;
    }
    std::vector<uint32_t> renderCPU() {
        // Starts out opaque in the stage colour, as the window does, so that transparent and
        // blended tiles meet the same background on both paths.
        BitmapData target(W, H, false, 0xFF000000 | STAGE);
        target.draw(*stage);
        std::vector<uint32_t> out(size_t(W) * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) out[size_t(y) * W + x] = target.getPixel(x, y);
        return out;
    }
    // Pixels whose channels differ by more than tolerance.
    Mismatch compare(int tolerance) {
        // Draws exactly one GL frame, so renderer counters read after compare() describe that
        // frame.
        const auto gpu = renderGL();
        const auto cpu = renderCPU();
        Mismatch m;
        for (size_t i = 0; i < gpu.size(); ++i) {
            // The largest difference among red, green and blue decides for the pixel.
            int d = 0;
            for (int shift : {16, 8, 0})
                d = std::max(d, std::abs(int((gpu[i] >> shift) & 0xFF) - int((cpu[i] >> shift) & 0xFF)));
            m.worst = std::max(m.worst, d);
            if (d <= tolerance) continue;
            // Only the first mismatch is described, with its index turned back into a place: 651
            // is reported as 11,10.
            if (m.count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "at %zu,%zu gl %06x cpu %06x", i % W, i / W, gpu[i], cpu[i]);
                m.first = text;
            }
        }
        return m;
    }
};

// One drawTiles call. The flags fix the length of a record: x, y and tile id come first, then
// scale, rotation or the four matrix numbers, then red, green and blue, then alpha. SCALE | ROT
// therefore takes five numbers a tile.
struct Draw {
    int32_t flags;
    std::vector<double> data;
    bool smooth = false;
};

struct Case {
    const char* name;
    std::vector<Draw> draws;
    int tolerance;  // per channel; the sheet's half-transparent row rounds by one
    // Placement of the sprite that holds the tiles. Its rotation is in degrees, whereas the
    // rotation inside a tile record is in radians.
    double spriteX = 0, spriteY = 0, spriteScaleX = 1, spriteRotation = 0, spriteAlpha = 1;
    BlendMode spriteBlend = BlendMode::NORMAL;
};

// GoogleTest finds this by its name and prints the case's name instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr int32_t RGB = Tilesheet::TILE_RGB;
constexpr int32_t ALPHA = Tilesheet::TILE_ALPHA;
constexpr int32_t T22 = Tilesheet::TILE_TRANS_2x2;
constexpr int32_t SCALE = Tilesheet::TILE_SCALE;
constexpr int32_t ROT = Tilesheet::TILE_ROTATION;

// A dimmed, enlarged copy of the sheet under the tiles under test, so that blends see a varied
// background that ADD does not saturate.
Draw background() { return {SCALE | RGB, {2, 2, 0, 4, 0.5, 0.5, 0.5, 34, 6, 0, 3, 0.4, 0.3, 0.5}}; }

// The background goes first, into the same Graphics, so the draw under test blends onto it. Sprite
// settings of a case apply to both.
std::vector<Draw> over(Draw d) { return {background(), std::move(d)}; }

const Case CASES[] = {
    {"identity, two tiles, one with a centre", {{0, {5, 5, 0, 20, 4, 1}}}, 1},
    {"scaled twice and turned a quarter", {{SCALE | ROT, {30, 10, 0, 2, PI / 2}}}, 1},
    {"mirrored in x", {{T22, {20, 4, 0, -1, 0, 0, 1}}}, 1},
    {"flipped in y and scaled", {{T22, {10, 40, 0, 2, 0, 0, -3}}}, 1},
    {"transposed", {{T22, {40, 4, 0, 0, 1, 1, 0}}}, 1},
    {"turned by 30 degrees", {{ROT | SCALE, {30, 20, 0, 3, PI / 6}}}, 1},
    {"turned and smooth", {{ROT | SCALE, {30, 20, 0, 2.5, 0.4}, true}}, 2},
    {"tinted", over({RGB, {10, 10, 0, 0.5, 1, 0.25, 30, 10, 1, 2, 0, 1}}), 1},
    {"with alpha", over({ALPHA, {10, 10, 0, 0.5, 30, 12, 0, 0.25}}), 1},
    {"tinted with alpha", over({RGB | ALPHA, {10, 10, 0, 0.3, 0.9, 0.6, 0.7}}), 1},
    {"add", over({Tilesheet::TILE_BLEND_ADD | RGB, {6, 6, 0, 0.5, 0.4, 0.3}}), 1},
    // The CPU rounds the tint, the alpha and the sum one after another; a GL blends in one go
    // and rounds where its blender does (desktop GL on Mesa: 2 apart at three pixels).
    {"add with alpha", over({Tilesheet::TILE_BLEND_ADD | RGB | ALPHA, {36, 8, 0, 0.5, 0.5, 0.5, 0.6}}), 2},
    {"multiply", over({Tilesheet::TILE_BLEND_MULTIPLY, {6, 6, 0, 36, 8, 1}}), 1},
    {"multiply with alpha", over({Tilesheet::TILE_BLEND_MULTIPLY | ALPHA, {6, 6, 0, 0.6}}), 1},
    {"screen", over({Tilesheet::TILE_BLEND_SCREEN, {6, 6, 0, 36, 8, 1}}), 1},
    {"screen with alpha", over({Tilesheet::TILE_BLEND_SCREEN | ALPHA, {6, 6, 0, 0.6}}), 1},
    {"sprite moved, mirrored and half transparent", over({0, {5, 5, 0, 20, 4, 1}}), 1, 40, 3, -1, 0, 0.5},
    {"sprite turned a quarter", {{0, {5, 5, 0, 20, 4, 1}}}, 1, 40, 3, 1, 90},
    {"sprite blend for its normal tiles", over({0, {6, 6, 0}}), 1, 0, 0, 1, 0, 1, BlendMode::SCREEN},
};

class TileCases : public GLRendererSpriteTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TileCases, MatchTheSoftwarePath) {
    const Case& c = GetParam();
    auto s = addSprite();
    s->x = c.spriteX;
    s->y = c.spriteY;
    s->scaleX = c.spriteScaleX;
    s->rotation = c.spriteRotation;
    s->alpha = c.spriteAlpha;
    s->blendMode = c.spriteBlend;
    // All draws of a case are appended to one Graphics, so later ones lie over earlier ones.
    for (const Draw& d : c.draws) sheet.drawTiles(*s->graphics, d.data, d.smooth, d.flags);

    const Mismatch m = compare(c.tolerance);
    EXPECT_EQ(m.count, 0) << m.first << " (worst difference " << m.worst << ")";
}

// Test names may hold only letters, digits and underscores, so other characters become
// underscores: "add with alpha" turns into add_with_alpha. Names of cases must stay distinct after
// that. The cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(, TileCases, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

TEST_F(GLRendererSpriteTest, DrawsBatchesInTheOrderAppendedAndMergesOnlyNeighboursWithTheSameState) {
    auto red = std::make_shared<BitmapData>(4, 4, true, 0xFFFF0000);
    auto blue = std::make_shared<BitmapData>(4, 4, true, 0xFF0000FF);
    Tilesheet a(red), b(blue);
    a.addTileRect(Rectangle(0, 0, 4, 4));
    b.addTileRect(Rectangle(0, 0, 4, 4));
    auto s = addSprite();
    auto& g = *s->graphics;
    // The three tiles cover columns 10 to 13, 12 to 15 and 14 to 17. Joining the two red ones into
    // one call would save a call but put one of them on the wrong side of the blue tile.
    a.drawTiles(g, std::vector<double>{10, 10, 0});
    b.drawTiles(g, std::vector<double>{12, 10, 0});
    a.drawTiles(g, std::vector<double>{14, 10, 0});  // over the right half of B
    auto px = renderGL();
    EXPECT_EQ(renderer.drawCalls(), 3);
    EXPECT_EQ(px[11 * W + 11], 0xFF0000u);
    EXPECT_EQ(px[11 * W + 13], 0x0000FFu);
    EXPECT_EQ(px[11 * W + 14], 0xFF0000u) << "the last batch wins where they overlap";
    EXPECT_EQ(px[11 * W + 17], 0xFF0000u);

    // Same sheet, blend and filtering one after another: one call; a change of filtering splits.
    g.clear();
    // Two calls to drawTiles, yet one GL call, since nothing of another state lies between them.
    a.drawTiles(g, std::vector<double>{0, 0, 0});
    a.drawTiles(g, std::vector<double>{20, 0, 0});
    renderGL();
    EXPECT_EQ(renderer.drawCalls(), 1);
    // Added to the two tiles already recorded, not replacing them: the smooth tile and the ADD
    // tile each need their own call, which makes three.
    a.drawTiles(g, std::vector<double>{30, 0, 0}, true);
    a.drawTiles(g, std::vector<double>{40, 0, 0}, false, Tilesheet::TILE_BLEND_ADD);
    renderGL();
    EXPECT_EQ(renderer.drawCalls(), 3);
}

TEST_F(GLRendererSpriteTest, ABatchLargerThanSixteenBitIndicesReachIsDrawnWholeInOrder) {
    // 20 000 tiles of 1 x 1 pixel, cycling over the stage; later tiles cover earlier ones.
    std::vector<double> data;
    for (int i = 0; i < 20000; ++i) {
        // The stage has 3072 cells, so the tiles pass over it six times and a half. A cell gets
        // another red and green on the next pass, so a wrong order changes the picture.
        int cell = i % (W * H);
        data.insert(data.end(), {double(cell % W), double(cell / W), 0, double(i % 7) / 7, double(i % 5) / 5,
                                 double(i % 3) / 3});
    }
    addWhitePixelTiles(data);
    const Mismatch m = compare(1);
    EXPECT_EQ(m.count, 0) << m.first;
    // 20 000 tiles need 80 000 vertices, more than the 65 536 a 16-bit index reaches. The first 16
    // 384 tiles fill one call and the rest go into a second.
    EXPECT_EQ(renderer.drawCalls(), 2);
}

TEST_F(GLRendererSpriteTest, UploadsTheSheetAgainOnlyAfterItsBitmapChanged) {
    auto s = addSprite();
    sheet.drawTiles(*s->graphics, std::vector<double>{10, 10, 0});
    auto before = renderGL();
    renderGL();
    // Taken after two frames, so the sheet's first upload is already counted and only what the
    // change causes is measured.
    const int64_t uploads = renderer.textures().uploads();

    // The sheet's corner pixel appears at stage (10, 10), where the tile was put. Its neighbour
    // must stay as it was.
    sheetPixels->setPixel32(0, 0, 0xFFFFFFFF);
    auto after = renderGL();
    EXPECT_EQ(renderer.textures().uploads(), uploads + 1);
    EXPECT_NE(before[10 * W + 10], 0xFFFFFFu);
    EXPECT_EQ(after[10 * W + 10], 0xFFFFFFu);
    EXPECT_EQ(after[10 * W + 11], before[10 * W + 11]);
    // A frame without a further change must not upload again.
    renderGL();
    EXPECT_EQ(renderer.textures().uploads(), uploads + 1);
}

TEST_F(GLRendererSpriteTest, VectorShapesMatchTheCairoRasterAndKeepTheirPlaceAmongTiles) {
    auto s = addSprite();
    s->x = 3;
    s->y = 2;
    auto& g = *s->graphics;
    g.beginFill(0xFF0000);
    g.drawRect(2, 2, 20, 14);
    g.beginFill(0x00FF00, 0.7);
    // The half-pixel radius and the partial alpha give soft edges and blending to compare, not
    // just solid areas.
    g.drawCircle(30, 20, 11.5);
    g.endFill();
    Mismatch m = compare(1);
    EXPECT_EQ(m.count, 0) << m.first;

    // Tiles between two vector runs: the second run covers them.
    sheet.drawTiles(g, std::vector<double>{10, 6, 0, 26, 14, 0});
    // This line passes over the first tile, so drawing all vectors in one go would put it under
    // the tile. Keeping the order takes three calls: shapes, tiles, line.
    g.lineStyle(3, 0x0000FF);
    g.moveTo(0, 10);
    g.lineTo(60, 12);
    m = compare(1);
    EXPECT_EQ(m.count, 0) << m.first;
    EXPECT_EQ(renderer.drawCalls(), 3);
}

// Follows the raster counter through one change at a time: it stays at 1 for alpha, and rises to 2
// for a new shape and to 3 for a move.
TEST_F(GLRendererSpriteTest, RasterisesVectorsAgainOnlyWhenTheyOrTheirPlaceChange) {
    auto s = addSprite();
    s->graphics->beginFill(0xFFFFFF);
    s->graphics->drawRect(0, 0, 5, 5);
    renderGL();
    EXPECT_EQ(renderer.vectorRasters(), 1);
    s->alpha = 0.5;  // alpha is applied when drawing, not rasterised
    auto half = renderGL();
    EXPECT_EQ(renderer.vectorRasters(), 1);
    EXPECT_NE(half[2 * W + 2], 0xFFFFFFu);

    s->graphics->drawRect(10, 0, 5, 5);
    renderGL();
    EXPECT_EQ(renderer.vectorRasters(), 2);
    // The first square moves from columns 0 to 4 to columns 7 to 11. So column 2 shows the stage
    // again, and column 8 has the half-transparent white seen before.
    s->x = 7;
    auto moved = renderGL();
    EXPECT_EQ(renderer.vectorRasters(), 3);
    EXPECT_EQ(moved[2 * W + 2], STAGE);
    EXPECT_EQ(moved[2 * W + 8], half[2 * W + 2]);
}

// Many overlapping tiles, tinted or not, scaled, turned by quarter turns (edges on whole
// pixels), half transparent and blended, in batches of one sheet and of another taking turns:
// the GL picture is the software path's.
TEST_F(GLRendererSpriteTest, ManyOverlappingTintedTurnedAndBlendedTilesMatchTheSoftwarePath) {
    auto s = addSprite();
    auto& g = *s->graphics;
    Tilesheet other(std::make_shared<BitmapData>(6, 5, true, 0xC0A0E040));
    other.addTileRect(Rectangle(0, 0, 6, 5));
    const int32_t blends[3] = {0, Tilesheet::TILE_BLEND_ADD, Tilesheet::TILE_BLEND_SCREEN};
    // 480 tiles in all. k numbers them across batches, so the pattern of places and tints does not
    // repeat with each batch.
    for (int batch = 0; batch < 12; ++batch) {
        std::vector<double> data;
        for (int i = 0; i < 40; ++i) {
            const int k = batch * 40 + i;
            const bool untinted = k % 3 == 0;
            // For k = 4 the record is place (28, 20), tile 0, scale 2, no turn, red 1, green 0.6,
            // blue 4/6 and alpha 0.7. Every third tile has all four multipliers at 1, so tinted
            // and untinted tiles are mixed within a batch.
            data.insert(data.end(), {double(k * 7 % W), double(k * 5 % H), double(k % 2), 1.0 + k % 3,
                                     (k % 4) * PI / 2, untinted ? 1 : (k % 5) / 4.0, untinted ? 1 : 0.6,
                                     untinted ? 1 : (k % 7) / 6.0, untinted ? 1 : 0.4 + (k % 3) * 0.3});
        }
        // Batches 3, 7 and 11 come from the other sheet, which forces a change of texture in the
        // middle of the sequence.
        const Tilesheet& from = batch % 4 == 3 ? other : sheet;
        // The first eight batches blend normally. After them batch 8 uses SCREEN, 9 normal, 10 ADD
        // and 11 SCREEN.
        from.drawTiles(g, data, false, SCALE | ROT | RGB | ALPHA | (batch < 8 ? 0 : blends[batch % 3]));
    }
    const Mismatch m = compare(3);  // each of the layers over a pixel may round by one
    EXPECT_EQ(m.count, 0) << m.first << " (worst difference " << m.worst << ")";
}

TEST_F(GLRendererSpriteTest, MoreTilesThanSixteenBitIndicesReachAreAllDrawnInOrder) {
    // 70 000 tiles of one pixel, a third of them tinted, cycling over the stage so that later
    // tiles cover earlier ones.
    std::vector<double> data;
    for (int i = 0; i < 70000; ++i) {
        // 13 shares no factor with 3072, so each run of 3072 tiles visits every cell once, but
        // neighbours in the data are 13 cells apart.
        const int cell = (i * 13) % (W * H);
        // Green stays at 1. A tinted cell gets another tint on the next pass, 0 for i = 0 and 3/11
        // for i = 3072, so tiles drawn out of order would show.
        const double tint = i % 3 == 0 ? double(i % 11) / 11 : 1;
        data.insert(data.end(), {double(cell % W), double(cell / W), 0, tint, 1, tint});
    }
    addWhitePixelTiles(data);
    const Mismatch m = compare(1);
    EXPECT_EQ(m.count, 0) << m.first;
}

TEST_F(GLRendererSpriteTest, ATintedTileBetweenUntintedOnesKeepsItsPlaceInTheOrder) {
    // The two sheets look alike but are separate bitmaps, so they differ in texture and cannot
    // share a call.
    Tilesheet a(std::make_shared<BitmapData>(4, 4, true, 0xFFFFFFFF));
    Tilesheet b(std::make_shared<BitmapData>(4, 4, true, 0xFFFFFFFF));
    a.addTileRect(Rectangle(0, 0, 4, 4));
    b.addTileRect(Rectangle(0, 0, 4, 4));
    auto s = addSprite();
    auto& g = *s->graphics;
    // Untinted, tinted red (another sheet: a call of its own), untinted, each over the last.
    a.drawTiles(g, std::vector<double>{10, 10, 0, 1, 1, 1});
    b.drawTiles(g, std::vector<double>{12, 10, 0, 1, 0, 0}, false, RGB);
    a.drawTiles(g, std::vector<double>{14, 10, 0, 1, 1, 1});
    // And in one call: untinted, tinted blue, untinted.
    a.drawTiles(g, std::vector<double>{10, 20, 0, 1, 1, 1, 12, 20, 0, 0, 0, 1, 14, 20, 0, 1, 1, 1}, false,
                RGB);
    const auto px = renderGL();
    // Each tile is four pixels wide and starts two after the last, so columns 11, 13 and 15 show
    // the first, second and third tile.
    EXPECT_EQ(px[11 * W + 11], 0xFFFFFFu);
    EXPECT_EQ(px[11 * W + 13], 0xFF0000u);
    EXPECT_EQ(px[11 * W + 15], 0xFFFFFFu) << "the last tile covers the tinted one";
    EXPECT_EQ(px[11 * W + 17], 0xFFFFFFu);
    EXPECT_EQ(px[21 * W + 11], 0xFFFFFFu);
    EXPECT_EQ(px[21 * W + 13], 0x0000FFu);
    EXPECT_EQ(px[21 * W + 15], 0xFFFFFFu);
    // White, red, and then everything from the first sheet: a tint does not split a call, only the
    // change of texture does.
    EXPECT_EQ(renderer.drawCalls(), 3);  // the last two batches share a call
}

}  // namespace
