#include "kestrune/engine/masks/SlopedGrid.h"

#include <cmath>
#include <stdexcept>

#include "kestrune/engine/masks/Hitbox.h"
#include "support/MaskFixture.h"

namespace {

using kestrune::masks::Hitbox;
using kestrune::masks::SlopedGrid;
using kestrune::masks::TileType;

class SlopedGridMaskTest : public MaskFixture {};

TEST_F(SlopedGridMaskTest, CornerKindsBecomeSlopesFromCornerToCorner) {
    SlopedGrid g(64, 64, 16, 16);
    g.setTile(2, 1, TileType::TopLeft);
    const auto& t = g.getTile(2, 1);
    EXPECT_EQ(t.type, TileType::AboveSlope);
    EXPECT_EQ(t.slope, -1);
    EXPECT_EQ(t.yOffset, 16);
    g.setTile(0, 0, TileType::BelowSlope, 0.5, 0.25);
    EXPECT_EQ(g.getTile(0, 0).slope, 0.5);
    EXPECT_EQ(g.getTile(0, 0).yOffset, 4);
    g.setTile(9, 9);  // outside: ignored
    EXPECT_EQ(g.getTile(9, 9).type, TileType::Empty);
    g.usePositions = true;
    g.setTile(40, 20, TileType::Solid);
    EXPECT_EQ(g.getTile(40, 20).type, TileType::Solid);
    g.usePositions = false;
    EXPECT_EQ(g.getTile(2, 1).type, TileType::Solid);
    EXPECT_THROW(g.setTile(0, 0, TileType::AboveSlope, NAN), std::invalid_argument);
    EXPECT_THROW(SlopedGrid(64, 64, 0, 16), std::invalid_argument);
    EXPECT_THROW(SlopedGrid(64, -64, 16, 16), std::invalid_argument);

    // On tiles twice as wide as high the corner kinds still run corner to corner.
    SlopedGrid wide(64, 16, 32, 16);
    wide.setTile(0, 0, TileType::TopLeft);  // line from (0, 16) to (32, 0)
    EXPECT_TRUE(wide.collidePoint(16, 5));
    EXPECT_FALSE(wide.collidePoint(16, 11));
}

TEST_F(SlopedGridMaskTest, PointsAgainstSlopeCells) {
    auto grid = std::make_shared<SlopedGrid>(64, 32, 16, 16);
    grid->setTile(0, 0, TileType::TopLeft);             // solid above y = 16 - x
    grid->setTile(1, 0, TileType::BottomLeft);          // solid below y = x - 16
    grid->setTile(2, 0, TileType::AboveSlope, 0, 0.5);  // flat: solid above y = 8
    grid->setTile(3, 0, TileType::BelowSlope, 0, 0.5);  // flat: solid below y = 8
    grid->setTile(0, 1, TileType::Solid);
    auto& g = carry(grid, -32, -32);
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {
        {2, 2, true},    {14, 14, false}, {8, 8, true},    // on the line of an above-slope: solid
        {18, 14, true},  {30, 2, false},  {24, 8, false},  // on the line of a below-slope: empty
        {40, 4, true},   {40, 12, false},                  // flat lines split the cell
        {56, 4, false},  {56, 12, true},  {8, 24, true},
        {-4, 24, false}, {8, -4, false},  // left of and above the grid: outside
        {NAN, 4, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g.collidePoint(c.x - 32, c.y - 32), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(SlopedGridMaskTest, BoxesCollideOnceTheirNearestCornerCrossesTheLine) {
    auto grid = std::make_shared<SlopedGrid>(32, 32, 16, 16);
    grid->setTile(0, 0, TileType::BottomRight);  // solid below y = 16 - x
    auto& g = carry(grid, 0, 0);
    // A 4 x 4 box moving down the cell's diagonal: its bottom-right corner (x + 4, y + 4)
    // reaches the line when 2 x + 8 = 16, and must pass it (strictly below).
    for (int step = 0; step <= 6; ++step) {
        const double x = step;
        auto& plain = box(x, x, 4, 4);
        auto& hitbox = carry(std::make_shared<Hitbox>(4, 4, 1, 1), x - 1, x - 1);
        const bool expect = 2 * x + 8 > 16;
        EXPECT_EQ(both(g, plain), expect) << step;
        EXPECT_EQ(both(g, hitbox), expect) << step;
    }
    // Only the empty part of the cell: no collision. Outside the grid to the left: none.
    EXPECT_FALSE(both(g, box(0, 0, 6, 6)));
    EXPECT_FALSE(both(g, box(-10, 12, 9, 4)));
    EXPECT_FALSE(both(g, box(NAN, 12, 9, 4)));
    EXPECT_TRUE(both(g, box(-1e6, -1e6, 2000000, 2000000)));
    // A solid cell answers as a box over it would, at fractional positions too.
    grid->setTile(1, 1, TileType::Solid);  // 16..32
    EXPECT_TRUE(both(g, box(15.5, 20, 1, 1)));
    EXPECT_FALSE(both(g, box(15, 20.5, 1, 1)));  // touches its left edge
}

}  // namespace
