#include "kestrune/engine/masks/Circle.h"

#include <cmath>
#include <stdexcept>

#include "kestrune/engine/masks/Grid.h"
#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/engine/masks/SlopedGrid.h"
#include "support/MaskFixture.h"

namespace {

using kestrune::masks::Circle;
using kestrune::masks::Grid;
using kestrune::masks::Hitbox;
using kestrune::masks::SlopedGrid;
using kestrune::masks::TileType;

class CircleMaskTest : public MaskFixture {};

TEST_F(CircleMaskTest, TouchingCirclesDoNotCollideOverlappingOnesDo) {
    struct Case {
        double dx, dy;
        bool hit;
    } cases[] = {{10, 0, false},  {9.9, 0, true},   {6, 8, false},   {6, 7.9, true},
                 {-10, 0, false}, {0, -9.99, true}, {NAN, 0, false}, {INFINITY, 0, false}};
    auto& a = carry(std::make_shared<Circle>(5, -5, -5), 100, 100);  // centred on the entity
    for (const auto& c : cases) {
        auto& b = carry(std::make_shared<Circle>(5, -5, -5), 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(both(a, b), c.hit) << c.dx << "," << c.dy;
    }
}

TEST_F(CircleMaskTest, CircleAgainstBoxesAcceptsTouching) {
    // Box 10 x 10 at (0, 0); circle of radius 5 at the given centre.
    struct Case {
        double cx, cy;
        bool hit;
    } cases[] = {
        {-5, 5, true},                              // dx = half width + radius exactly
        {-5.01, 5, false},     {13, -4, true},      // corner (10, 0) at distance 5 (3-4-5)
        {13.01, -4.01, false}, {-3.5, -3.5, true},  // distance to corner 4.95
        {-3.6, -3.6, false},                        // 5.09
        {5, 5, true},                               // centre inside
        {NAN, 5, false},
    };
    for (const auto& c : cases) {
        auto& circle = carry(std::make_shared<Circle>(5, -5, -5), c.cx, c.cy);
        auto& plain = box(0, 0, 10, 10);
        auto& hitbox = carry(std::make_shared<Hitbox>(10, 10, 3, -2), -3, 2);
        EXPECT_EQ(both(circle, plain), c.hit) << c.cx << "," << c.cy;
        EXPECT_EQ(both(circle, hitbox), c.hit) << c.cx << "," << c.cy;
    }
}

TEST_F(CircleMaskTest, WritesItsBoundingSquareIntoTheParent) {
    auto circle = std::make_shared<Circle>(8, 2, 3);
    auto& c = carry(circle, 100, 100);
    const auto& e = *entities.back();
    EXPECT_EQ(e.originX, -2);
    EXPECT_EQ(e.originY, -3);
    EXPECT_EQ(e.width, 16);
    EXPECT_EQ(e.height, 16);
    EXPECT_DOUBLE_EQ(c.centerX(), 110);
    EXPECT_DOUBLE_EQ(c.centerY(), 111);
    EXPECT_EQ(c.get_x(), 2);
    c.set_radius(4);
    EXPECT_EQ(e.width, 8);
    EXPECT_EQ(e.originX, -6);

    // Radius 0 keeps the box default: the constructor's set_radius sees no change.
    Circle zero(0);
    EXPECT_EQ(zero.get_width(), 1);
    EXPECT_THROW(Circle(-1), std::invalid_argument);
    EXPECT_THROW(c.set_radius(-3), std::invalid_argument);
    EXPECT_EQ(c.get_radius(), 4);
}

TEST_F(CircleMaskTest, AgainstGridCellsLeftOfAndAboveTheGridToo) {
    auto grid = std::make_shared<Grid>(64, 64, 16, 16);
    grid->setTileXY(0, 0);
    grid->setTileXY(3, 3);
    auto& g = carry(grid, -32, -32);  // cell (0, 0) spans -32..-16
    struct Case {
        double cx, cy;
        bool hit;
    } cases[] = {
        {-36, -24, true},       // reaches 1 px into cell (0, 0) from the left
        {-38, -24, false},      // 1 px short
        {-37, -24, true},       // touches its left edge, as it would a box there
        {-24, -11, true},       // ... and its bottom edge
        {-36.5, -24, true},     // half a pixel in
        {-40.5, -40.5, false},  // beyond the corner
        {-24, -10, false},      // under cell (0, 0), 6 px away
        {-24, -12, true},       // 4 px away: the radius reaches
        {0, 0, false},          // empty middle
        {25, 25, true},         // cell (3, 3): 16..32
        {37.5, 24, false},      // right of the grid, 5.5 px
        {NAN, NAN, false},
    };
    for (const auto& c : cases) {
        auto& circle = carry(std::make_shared<Circle>(5, -5, -5), c.cx, c.cy);
        EXPECT_EQ(both(circle, g), c.hit) << c.cx << "," << c.cy;
    }
}

TEST_F(CircleMaskTest, AgainstSlopeCellsTestsTheSolidPartOfTheCellOnly) {
    auto grid = std::make_shared<SlopedGrid>(32, 32, 16, 16);
    grid->setTile(0, 0, TileType::TopLeft);  // solid above the line from (0, 16) to (16, 0)
    grid->setTile(1, 1, TileType::Solid);
    auto& g = carry(grid);
    struct Case {
        double cx, cy;
        bool hit;
    } cases[] = {
        {3, 3, true},     // centre in the solid part
        {12, 12, false},  // empty side, line and the solid cell 5.66 px away
        {11, 11, true},   // empty side, but the line crosses the circle
        {20, -4, false},  // beyond the cell's corner, on the line's solid side
        {-3, 8, true},    // left of the cell, reaching its solid edge
        {24, 24, true},   // solid cell
        {NAN, 3, false},
    };
    for (const auto& c : cases) {
        auto& circle = carry(std::make_shared<Circle>(5, -5, -5), c.cx, c.cy);
        EXPECT_EQ(both(circle, g), c.hit) << c.cx << "," << c.cy;
    }
}

TEST_F(CircleMaskTest, DrawsItselfAtItsCentreOnScreen) {
    auto& c = carry(std::make_shared<Circle>(4, 0, 0), 20, 10);
    kestrune::Kes::camera->setTo(5, 5);
    platform::Graphics g;
    c.debugDraw(g, 2, 3);
    ASSERT_EQ(g.commands().size(), 1u);
    const auto& s = std::get<platform::Graphics::Shape>(g.commands()[0]);
    EXPECT_DOUBLE_EQ(s.x + s.width / 2, (24 - 5) * 2);
    EXPECT_DOUBLE_EQ(s.y + s.height / 2, (14 - 5) * 3);
    EXPECT_DOUBLE_EQ(s.width, 16);
}

}  // namespace
