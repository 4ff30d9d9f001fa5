/*
 * Checks the distance queries between bodies made of circles: the signed gap, one witness point on
 * each outline and the normal from the first body toward the second. A table of circle pairs runs
 * through both closestPoints and distanceBody, which must agree exactly. Further tests turn a body
 * of several discs inside a space, so that another disc becomes the nearest, and query a body
 * without shapes.
 */
#include "kestrune/physics/Geom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kestrune/physics/Body.h"
#include "kestrune/physics/Circle.h"
#include "kestrune/physics/Space.h"
#include "support/PhysicsFixtures.h"

namespace physics {
namespace {

using testing::disc;

void expectVec(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

// The expected values follow from the centres: distance is the centre gap less both radii, normal
// is the unit vector from c1 to c2, point1 is c1 + normal * r1 and point2 is c2 - normal * r2. For
// "overlapping" that gives 25 - 10 - 20 = -5, with points (10, 0) and (25 - 20, 0) = (5, 0). Equal
// centres have no direction, so the normal is zero and both points fall on the centre.
struct PairCase {
    const char* name;
    Vec2 c1;
    double r1;
    Vec2 c2;
    double r2;
    double distance;
    Vec2 point1, point2, normal;
};

TEST(Geom, DistanceAndWitnessPointsOfTwoCircles) {
    const std::vector<PairCase> cases = {
        {"apart", {0, 0}, 10, {50, 0}, 20, 20, {10, 0}, {30, 0}, {1, 0}},
        {"touching", {0, 0}, 10, {0, 30}, 20, 0, {0, 10}, {0, 10}, {0, 1}},
        {"overlapping", {0, 0}, 10, {25, 0}, 20, -5, {10, 0}, {5, 0}, {1, 0}},
        // A small probe inside a big disc: point2 - point1 points away from the big centre,
        // the normal still toward it.
        {"first inside second", {0, 0}, 1, {30, 40}, 100, -51, {0.6, 0.8}, {-30, -40}, {0.6, 0.8}},
        {"second inside first", {0, 0}, 100, {3, -4}, 2, -97, {60, -80}, {1.8, -2.4}, {0.6, -0.8}},
        {"same centre", {5, 5}, 3, {5, 5}, 8, -11, {5, 5}, {5, 5}, {0, 0}},
        {"point-sized probe", {0, -110}, 0.001, {0, 0}, 100, 10 - 0.001, {0, -109.999}, {0, -100}, {0, 1}},
    };
    for (const auto& c : cases) {
        auto b1 = disc(BodyType::DYNAMIC, c.c1, c.r1);
        auto b2 = disc(BodyType::KINEMATIC, c.c2, c.r2);
        ClosestPoints closest = Geom::closestPoints(*b1, *b2);
        EXPECT_NEAR(closest.distance, c.distance, 1e-9) << c.name;
        expectVec(closest.point1, c.point1, c.name);
        expectVec(closest.point2, c.point2, c.name);
        expectVec(closest.normal, c.normal, c.name);
        EXPECT_EQ(closest.shape1, b1->get_shapes().at(0).get()) << c.name;

        // No case expects (-1, -1), so an output that was left unwritten shows up as a mismatch.
        Vec2 w1(-1, -1), w2(-1, -1);
        EXPECT_EQ(Geom::distanceBody(*b1, *b2, w1, w2), closest.distance) << c.name;
        EXPECT_EQ(w1, closest.point1) << c.name;
        EXPECT_EQ(w2, closest.point2) << c.name;
    }
}

TEST(Geom, NearestDiscOfATurnedBodyWins) {
    Space space;
    auto planet = std::make_shared<Body>(BodyType::KINEMATIC, Vec2(1000, 0));
    // The nearest disc is the last one added before the turn and the first one after it, so a
    // search that merely kept one end of the list would fail one of the two checks.
    planet->get_shapes().add(std::make_shared<Circle>(50, Vec2(100, 0)));
    planet->get_shapes().add(std::make_shared<Circle>(80, Vec2(-150, 0)));
    planet->get_shapes().add(std::make_shared<Circle>(120, Vec2(0, 0)));
    auto probe = disc(BodyType::DYNAMIC, {1000, 300}, 0.001);

    // Before turning, the big centre disc is nearest (300 - 120).
    ClosestPoints before = Geom::closestPoints(*probe, *planet);
    EXPECT_NEAR(before.distance, 180 - 0.001, 1e-9);
    EXPECT_EQ(before.shape2, planet->get_shapes().at(2).get());

    // A quarter turn clockwise (screen) brings the small disc to (1000, 100): 150 px away.
    planet->set_angularVel(std::numbers::pi / 2);
    planet->set_space(&space);
    // Sixty steps of 1/60 s at pi/2 rad/s make the quarter turn. Box2D integrates in float, hence
    // the wider tolerance of 1e-2 afterwards.
    for (int i = 0; i < 60; ++i) space.step(1.0 / 60, 20, 20);
    ClosestPoints after = Geom::closestPoints(*probe, *planet);
    EXPECT_NEAR(after.distance, 150 - 0.001, 1e-2);
    EXPECT_EQ(after.shape2, planet->get_shapes().at(0).get());
    EXPECT_NEAR(after.point2.x, 1000, 1e-2);
    // The small disc's centre is now at y = 100 and its radius is 50, so the point facing the
    // probe is at 150.
    EXPECT_NEAR(after.point2.y, 150, 1e-2);
}

TEST(Geom, BodyWithoutShapesIsInfinitelyFar) {
    auto empty = std::make_shared<Body>();
    auto other = disc(BodyType::DYNAMIC, {0, 0}, 5);
    Vec2 w1(1, 2), w2(3, 4);
    EXPECT_EQ(Geom::distanceBody(*empty, *other, w1, w2), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Geom::distanceBody(*other, *empty, w1, w2), std::numeric_limits<double>::infinity());
    // With no shape to measure, the witness points keep the values the caller put in.
    EXPECT_EQ(w1, Vec2(1, 2));
    EXPECT_EQ(w2, Vec2(3, 4));
}

}  // namespace
}  // namespace physics
