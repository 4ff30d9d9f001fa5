#include "kestrune/engine/masks/Polygon.h"

#include <cmath>
#include <stdexcept>

#include "kestrune/engine/masks/Circle.h"
#include "kestrune/engine/masks/Grid.h"
#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/engine/masks/SlopedGrid.h"
#include "support/MaskFixture.h"

namespace {

using kestrune::masks::Circle;
using kestrune::masks::Grid;
using kestrune::masks::Hitbox;
using kestrune::masks::Polygon;
using P = platform::Point;

class PolygonMaskTest : public MaskFixture {
protected:
    static std::shared_ptr<Polygon> square(double size) {
        return std::make_shared<Polygon>(Polygon::Points{P(0, 0), P(size, 0), P(size, size), P(0, size)});
    }
};

TEST_F(PolygonMaskTest, RegularPolygonsAndTheirBounds) {
    // Four vertices lie on a circle of radius 10 about (10, 10), beginning with the leftmost one,
    // so the bounds run from 0 to 20.
    auto p = Polygon::createPolygon(4, 10);
    const P expect[] = {{0, 10}, {10, 0}, {20, 10}, {10, 20}};
    ASSERT_EQ(p->get_points().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(p->get_points()[i].x, expect[i].x, 1e-9);
        EXPECT_NEAR(p->get_points()[i].y, expect[i].y, 1e-9);
    }
    EXPECT_EQ(p->minX, 0);
    EXPECT_EQ(p->maxX, 20);
    // Parallel sides share an axis, so a square needs two axes and a regular hexagon three.
    EXPECT_EQ(p->axes().size(), 2u);
    carry(p, 50, 50);
    EXPECT_EQ(entities.back()->originX, 0);
    EXPECT_EQ(entities.back()->width, 20);
    EXPECT_EQ(entities.back()->height, 20);
    EXPECT_EQ(Polygon::createPolygon(6, 10)->axes().size(), 3u);
    EXPECT_EQ(square(4)->axes().size(), 2u);

    // Five numbers make three points: the last x has no partner, and its y becomes 0.
    auto f = Polygon::createFromArray({0, 10, 10, 0, 5});
    ASSERT_EQ(f->get_points().size(), 3u);
    EXPECT_EQ(f->get_points()[2].y, 0 + 0.0);
}

TEST_F(PolygonMaskTest, AQuarterTurnMovesAVertexRightOfTheOriginAboveIt) {
    auto p = std::make_shared<Polygon>(Polygon::Points{P(10, 0), P(-5, 5), P(-5, -5)});
    // With y pointing down, a turn of 90 takes (10, 0) to (0, -10), which is counter-clockwise on
    // the screen. The angle is absolute, so setting the same value twice must not turn the points
    // again, and 360 brings them back to the start.
    p->set_angle(90);
    EXPECT_NEAR(p->get_points()[0].x, 0, 1e-9);
    EXPECT_NEAR(p->get_points()[0].y, -10, 1e-9);
    p->set_angle(90);  // the same angle: no further turn
    EXPECT_NEAR(p->get_points()[0].y, -10, 1e-9);
    p->set_angle(360);
    EXPECT_NEAR(p->get_points()[0].x, 10, 1e-9);
    // The angle is refused before any point moves, so the first vertex is still at (10, 0)
    // afterwards.
    EXPECT_THROW(p->set_angle(NAN), std::invalid_argument);
    EXPECT_NEAR(p->get_points()[0].x, 10, 1e-9);
}

TEST_F(PolygonMaskTest, SeparatingAxesAgainstBoxesAcceptTouching) {
    struct Case {
        double x, y;
        int w, h;
        bool hit;
    } cases[] = {
        {10, 0, 5, 5, true},                            // touching the right side
        {10.01, 0, 5, 5, false}, {-5, -5, 5, 5, true},  // touching the corner
        {2, 2, 2, 2, true},                             // inside
        {-20, 3, 50, 1, true},                          // crossing
        {NAN, 0, 5, 5, false},
    };
    for (const auto& c : cases) {
        auto& sq = carry(square(10), 0, 0);
        auto& plain = box(c.x, c.y, c.w, c.h);
        // The hitbox's own offset of 3 cancels the shift of its entity, so it covers the same area
        // as the plain box and has to give the same answer.
        auto& hitbox = carry(std::make_shared<Hitbox>(c.w, c.h, 3, 3), c.x - 3, c.y - 3);
        EXPECT_EQ(both(sq, plain), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(both(sq, hitbox), c.hit) << c.x << "," << c.y;
    }
    // A diamond (a square turned 45 degrees) misses a box in the corner of its bounding box:
    // only its turned axes see the gap.
    auto diamond = square(20);
    // The turn goes round this origin, so it is set first. The corners then lie 14.14 from (10,
    // 10) along each axis. Turned about (0, 0) instead, the diamond would be centred at (14.14, 0)
    // and would cover part of the first box.
    diamond->origin = P(10, 10);
    diamond->set_angle(45);
    auto& d = carry(diamond, 0, 0);
    // The box corner nearest the centre is (22, -3), at 12 + 13 = 25 by summed x and y distance,
    // well over 14.14. For the second box the point (10, -2) is at 12, which is inside.
    EXPECT_FALSE(both(d, box(22, -6, 3, 3)));
    EXPECT_TRUE(both(d, box(10, -5, 3, 3)));
}

TEST_F(PolygonMaskTest, PolygonsTouchingAlongAnEdgeCollide) {
    auto& a = carry(square(10), 0, 0);
    // The triangle's corner lies at the given position. At (-9, 5) its tip reaches (1, 5) inside
    // the square, and at (0, -10.5) its lowest point is y = -0.5, half a pixel short.
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {{10, 0, true}, {10.001, 0, false}, {10, 10, true}, {-9, 5, true}, {0, -10.5, false}};
    for (const auto& c : cases) {
        auto& b = carry(Polygon::createFromArray({0, 0, 10, 0, 0, 10}), c.x, c.y);
        EXPECT_EQ(both(a, b), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(PolygonMaskTest, CirclesInsideOrReachingAnEdgeCollide) {
    auto& tri = carry(Polygon::createFromArray({0, 0, 100, 0, 0, 100}), 0, 0);
    // A circle well inside crosses no edge, so distance to the edges alone would miss it. Beyond
    // the long edge x + y = 100 the distance is (cx + cy - 100) / 1.414, which gives 4.95 for 53.5
    // each and 5.09 for 53.6.
    struct Case {
        double cx, cy;
        bool hit;
    } cases[] = {
        {20, 20, true},                       // inside, far from every edge
        {50, -5, true},                       // radius just reaches the top edge
        {50, -5.01, false},  {-3, -4, true},  // vertex at distance 5
        {53.5, 53.5, true},                   // beyond the long edge by 4.95
        {53.6, 53.6, false},                  // by 5.09
        {NAN, 1, false},
    };
    for (const auto& c : cases) {
        // An offset of -5 with radius 5 puts the circle's centre on the entity's position, so cx
        // and cy are the centre itself.
        auto& circle = carry(std::make_shared<Circle>(5, -5, -5), c.cx, c.cy);
        EXPECT_EQ(both(tri, circle), c.hit) << c.cx << "," << c.cy;
    }
}

TEST_F(PolygonMaskTest, GridCellsTouchingThePolygonCollide) {
    auto grid = std::make_shared<Grid>(1600, 1600, 16, 16);
    grid->setTileXY(2, 2);  // 32..48
    auto& g = carry(grid, 0, 0);
    // The square's right side is at x + 10, so x = 22 just touches the cell at 32 and x = 21.5
    // stops half a pixel short. The last two positions lie off the grid, and 1e300 is beyond what
    // an int cell number can hold; both must still answer with a miss.
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {{22, 32, true}, {21.5, 32, false},   {48, 48, true},
                 {36, 36, true}, {-300, -300, false}, {1e300, 0, false}};
    for (const auto& c : cases) {
        auto& sq = carry(square(10), c.x, c.y);
        EXPECT_EQ(both(sq, g), c.hit) << c.x << "," << c.y;
    }
    // Never against sloped grids.
    auto sloped = std::make_shared<kestrune::masks::SlopedGrid>(32, 32, 16, 16);
    // The rectangle takes in all four cells of the grid.
    sloped->setRect(0, 0, 2, 2);
    EXPECT_FALSE(both(carry(square(10)), carry(sloped)));
}

TEST_F(PolygonMaskTest, PointsGivenBeforeAParentKeepAxesAndBoundsCurrent) {
    auto p = square(100);
    // Replacing the points while there is no entity yet must still recompute everything derived
    // from them; the entity later takes its width of 10 from the new triangle, not 100 from the
    // square.
    p->set_points({P(0, 0), P(10, 0), P(0, 10)});
    auto& m = carry(p, 0, 0);
    EXPECT_EQ(entities.back()->width, 10);
    // Inside the triangle's bounding box but beyond its long edge: the old square's axes
    // would call this a hit.
    EXPECT_FALSE(both(m, box(8, 8, 1, 1)));
    EXPECT_TRUE(both(m, box(2, 2, 1, 1)));
}

TEST_F(PolygonMaskTest, RefusesShapesWithoutAnInside) {
    try {
        Polygon p(Polygon::Points{P(0, 0), P(1, 1)});
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The polygon needs at least 3 sides.");
    }
    // Too few sides is a std::runtime_error, while enough points without a usable area are a
    // std::invalid_argument: points on one line, points that coincide, or a coordinate that is not
    // finite.
    EXPECT_THROW(Polygon::createPolygon(2), std::runtime_error);
    EXPECT_THROW(Polygon(Polygon::Points{P(0, 0), P(1, 1), P(2, 2)}), std::invalid_argument);
    EXPECT_THROW(Polygon(Polygon::Points{P(3, 3), P(3, 3), P(3, 3)}), std::invalid_argument);
    EXPECT_THROW(Polygon(Polygon::Points{P(0, 0), P(NAN, 1), P(0, 1)}), std::invalid_argument);
    EXPECT_THROW(Polygon(Polygon::Points{P(0, 0), P(INFINITY, 1), P(0, 1)}), std::invalid_argument);
    auto sq = square(10);
    // A refused set leaves the polygon as it was, with its four points.
    EXPECT_THROW(sq->set_points({P(0, 0), P(1, 0)}), std::runtime_error);
    EXPECT_EQ(sq->get_points().size(), 4u);
}

TEST_F(PolygonMaskTest, DrawsAFilledOutlineAndItsOrigin) {
    auto& sq = carry(square(10), 5, 5);
    // Drawing is relative to the camera, so it is put at the origin to keep the expected
    // coordinates simple.
    kestrune::Kes::camera->setTo(0, 0);
    platform::Graphics g;
    sq.debugDraw(g, 2, 2);
    const auto& cmds = g.commands();
    // The indexing below needs these commands to exist. Starting the path at the last vertex means
    // that lines to the vertices in order close the outline.
    ASSERT_GE(cmds.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<platform::Graphics::SolidFill>(cmds.front()));
    const auto& first = std::get<platform::Graphics::MoveTo>(cmds[1]);
    EXPECT_DOUBLE_EQ(first.x, 10);  // the last vertex (0, 10) at (5, 15), doubled
    EXPECT_DOUBLE_EQ(first.y, 30);
    EXPECT_TRUE(std::holds_alternative<platform::Graphics::Shape>(cmds.back()));
}

}  // namespace
