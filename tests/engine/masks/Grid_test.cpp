#include "kestrune/engine/masks/Grid.h"

#include <cmath>
#include <random>
#include <stdexcept>

#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/engine/masks/SlopedGrid.h"
#include "support/MaskFixture.h"

namespace {

using kestrune::masks::Grid;
using kestrune::masks::Hitbox;

class GridMaskTest : public MaskFixture {};

TEST_F(GridMaskTest, SizesGiveWholeCellsAndMustBePositive) {
    Grid a(64, 48, 16, 16), b(70, 48, 16, 16);
    EXPECT_EQ(a.columns, 4);
    EXPECT_EQ(a.rows, 3);
    EXPECT_EQ(b.columns, 4);
    const int bad[][4] = {{0, 48, 16, 16}, {64, 0, 16, 16},   {64, 48, 0, 16},
                          {64, 48, 16, 0}, {-64, 48, 16, 16}, {64, 48, -16, 16}};
    for (const auto& s : bad) {
        try {
            Grid g(s[0], s[1], s[2], s[3]);
            ADD_FAILURE() << "accepted " << s[0] << "," << s[1] << "," << s[2] << "," << s[3];
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Illegal Grid, sizes cannot be 0.");
        }
    }
}

TEST_F(GridMaskTest, PixelPositionsRoundDownToCells) {
    Grid g(64, 64, 16, 16);
    g.usePositions = true;
    g.setTile(40, 20);
    EXPECT_TRUE(g.getTileXY(2, 1));
    EXPECT_TRUE(g.getTile(47, 31));
    g.setTile(-5, 0);  // left of the grid, not column 0
    EXPECT_FALSE(g.getTileXY(0, 0));
    g.setTileXY(40, 20);        // never converts: outside
    g.setRect(16, 48, 32, 16);  // cells (1, 3) and (2, 3)
    EXPECT_TRUE(g.getTileXY(1, 3));
    EXPECT_TRUE(g.getTileXY(2, 3));
    EXPECT_FALSE(g.getTileXY(3, 3));
    g.usePositions = false;
    g.setRect(-1000000, -1000000, 2000000000, 2000000000);  // clipped to the grid
    EXPECT_TRUE(g.getTileXY(3, 0));
    g.clearRect(0, 0, 4, 4);
    EXPECT_EQ(g.saveToString("", "|", "1", "0"), "0000|0000|0000|0000");
}

TEST_F(GridMaskTest, LoadsCellsFromText) {
    struct Case {
        const char* text;
        const char* colSep;
        const char* rowSep;
        const char* expect;  // rows joined by '|' after pre-filling row 1 with solid cells
    } cases[] = {
        {"1,0\n\n0,1", ",", "\n", "1000|1111|0100"},
        {"1,,1", ",", "\n", "1010|1111|0000"},  // an empty piece leaves its cell
        {"0x10,-3, 7,abc", ",", "\n", "1010|1111|0000"},
        {"2x,+5,0,00009", ",", "\n", "1101|1111|0000"},
        {"1,0\r\n0,1\r\n", ",", "\n", "1000|0111|0000"},
        {"1; 1|\n0; 0; 1", "; ", "|\n", "1100|0011|0000"},
        {"1,1,1,1,1,1\n1\n1\n1\n1", ",", "\n", "1111|1111|1000"},  // beyond the grid: ignored
        {"99999999999999999999,-99999999999999999999", ",", "\n", "1000|1111|0000"},
    };
    for (const auto& c : cases) {
        Grid g(64, 48, 16, 16);
        g.usePositions = true;  // loading addresses cells by index anyway
        g.setRect(0, 16, 64, 16);
        g.loadFromString(c.text, c.colSep, c.rowSep);
        EXPECT_EQ(g.saveToString("", "|", "1", "0"), c.expect) << c.text;
    }
    Grid g(32, 32, 16, 16);
    EXPECT_THROW(g.loadFromString("1", "", "\n"), std::invalid_argument);
    EXPECT_THROW(g.loadFromString("1", ",", ""), std::invalid_argument);
}

TEST_F(GridMaskTest, SavesTextThatReadsBackWithNumberWords) {
    Grid g(32, 32, 16, 16);
    g.setTileXY(1, 0);
    EXPECT_EQ(g.saveToString(), "false,true\nfalse,false");

    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        Grid a(80, 48, 8, 8);
        for (int r = 0; r < a.rows; ++r)
            for (int c = 0; c < a.columns; ++c) a.setTileXY(c, r, rng() % 2);
        Grid b(80, 48, 8, 8);
        b.loadFromString(a.saveToString(";", "\r\n", "1", "0"), ";", "\r\n");
        EXPECT_EQ(b.data, a.data);
        EXPECT_EQ(a.clone()->data, a.data);
    }
}

TEST_F(GridMaskTest, LoadsTablesOfNumbersByTheFirstRowsWidth) {
    Grid g(48, 48, 16, 16);
    g.loadFrom2DArray({{1, 0, 5}, {1}, {0, 2, 3, 4}});
    EXPECT_EQ(g.saveToString("", "|", "1", "0"), "101|100|011");
    g.loadFrom2DArray({});
    EXPECT_EQ(g.saveToString("", "|", "1", "0"), "101|100|011");
}

TEST_F(GridMaskTest, BoxesReachOnlyTheCellsTheyCover) {
    auto grid = std::make_shared<Grid>(64, 64, 16, 16, 0, 0);
    grid->setTileXY(0, 0);
    grid->setTileXY(2, 2);
    auto& g = carry(grid, 100, 100);  // cell (0, 0): 100..116; cell (2, 2): 132..148
    struct Case {
        double x, y;
        int w, h;
        bool hit;
    } cases[] = {
        {84, 100, 16, 16, false},   // right edge on the grid's left edge
        {85, 100, 16, 16, true},    // one pixel in
        {80, 104, 10, 4, false},    // wholly left of the grid, less than a tile away
        {100, 84, 4, 10, false},    // wholly above the grid
        {116, 100, 16, 16, false},  // empty cell (1, 0)
        {116, 116, 16, 16, false},  // right and bottom edges on cell (2, 2)'s corner
        {117, 117, 16, 16, true},
        {131.5, 140, 1, 1, true},              // half a pixel into cell (2, 2)
        {130.5, 140, 1, 1, false},             // ... and its right edge half a pixel short
        {99.5, 99.5, 1, 1, true},              // half a pixel into cell (0, 0) from above and left
        {-1e6, -1e6, 2000000, 2000000, true},  // huge box: no hang
        {1e300, 100, 16, 16, false},
        {NAN, 100, 16, 16, false},
        {110, 110, 0, 0, true},   // a zero-size box inside a solid cell
        {100, 110, 0, 0, false},  // ... on its left edge
    };
    for (const auto& c : cases) {
        auto& plain = box(c.x, c.y, c.w, c.h);
        auto& hitbox = carry(std::make_shared<Hitbox>(c.w, c.h, 7, -3), c.x - 7, c.y + 3);
        EXPECT_EQ(both(g, plain), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(both(g, hitbox), c.hit) << c.x << "," << c.y;
    }
}

// Two grids collide exactly when a solid cell of one overlaps a solid cell of the other by area.
TEST_F(GridMaskTest, GridAgainstGridMatchesCellByCellOverlap) {
    std::mt19937 rng(11);
    const int sizes[] = {3, 4, 5, 8, 16};
    int hits = 0;
    for (int round = 0; round < 400; ++round) {
        const int tw1 = sizes[rng() % 5], th1 = sizes[rng() % 5], tw2 = sizes[rng() % 5],
                  th2 = sizes[rng() % 5];
        auto a = std::make_shared<Grid>(tw1 * 4, th1 * 3, tw1, th1);
        auto b = std::make_shared<Grid>(tw2 * 3, th2 * 4, tw2, th2, static_cast<int>(rng() % 7) - 3, 0);
        for (auto* g : {a.get(), b.get()})
            for (int r = 0; r < g->rows; ++r)
                for (int c = 0; c < g->columns; ++c) g->setTileXY(c, r, rng() % 3 == 0);
        const double bx = static_cast<int>(rng() % 60) - 30, by = static_cast<int>(rng() % 60) - 30;
        auto& ma = carry(a, 0, 0);
        auto& mb = carry(b, bx, by);
        bool expect = false;
        for (int ra = 0; ra < a->rows; ++ra)
            for (int ca = 0; ca < a->columns; ++ca)
                for (int rb = 0; rb < b->rows; ++rb)
                    for (int cb = 0; cb < b->columns; ++cb) {
                        if (!a->getTileXY(ca, ra) || !b->getTileXY(cb, rb)) continue;
                        const double l1 = ca * tw1, t1 = ra * th1;
                        const double l2 = mb.gridLeft() + cb * tw2, t2 = mb.gridTop() + rb * th2;
                        if (l1 < l2 + tw2 && l2 < l1 + tw1 && t1 < t2 + th2 && t2 < t1 + th1) expect = true;
                    }
        hits += expect;
        EXPECT_EQ(ma.collide(mb), expect) << "round " << round;
        EXPECT_EQ(mb.collide(ma), expect) << "round " << round;
    }
    EXPECT_GT(hits, 40);
}

// Far out a step of one tile may no longer change a double; the test must still end (here over
// an empty grid, which no cell can short-cut). Where whole pixels are still numbers (2^53),
// overlapping solid grids collide.
TEST_F(GridMaskTest, GridsFarOutEnd) {
    for (double at : {0x1p53, 0x1p56, 0x1p60}) {
        auto a = std::make_shared<Grid>(256, 256, 4, 4), b = std::make_shared<Grid>(256, 256, 4, 4);
        a->setRect(0, 0, 64, 64);
        auto& ma = carry(a, at, at);
        auto& mb = carry(b, at + 64, at + 32);
        EXPECT_FALSE(both(ma, mb)) << at;
        b->setRect(0, 0, 64, 64);
        const bool hit = both(ma, mb);
        if (at == 0x1p53) {
            EXPECT_TRUE(hit);
        }
    }
}

TEST_F(GridMaskTest, NeverCollidesWithSlopedGrids) {
    auto grid = std::make_shared<Grid>(32, 32, 16, 16);
    grid->setRect(0, 0, 2, 2);
    auto sloped = std::make_shared<kestrune::masks::SlopedGrid>(32, 32, 16, 16);
    sloped->setRect(0, 0, 2, 2);
    EXPECT_FALSE(both(carry(grid), carry(sloped)));
}

TEST_F(GridMaskTest, DrawsSolidCellsWithEdgesTowardEmptyOnes) {
    auto grid = std::make_shared<Grid>(48, 16, 16, 16);
    grid->setTileXY(1, 0);
    auto& g = carry(grid, 10, 0);
    kestrune::Kes::camera->setTo(0, 0);
    kestrune::Kes::width = 100;
    kestrune::Kes::height = 100;
    platform::Graphics gr;
    g.debugDraw(gr, 1, 1);
    int rects = 0, lines = 0;
    for (const auto& c : gr.commands()) {
        if (const auto* s = std::get_if<platform::Graphics::Shape>(&c)) {
            ++rects;
            EXPECT_DOUBLE_EQ(s->x, 26);
        }
        lines += std::holds_alternative<platform::Graphics::LineTo>(c);
    }
    EXPECT_EQ(rects, 1);
    EXPECT_EQ(lines, 2);  // right and left neighbours are empty; no rows above or below
}

}  // namespace
