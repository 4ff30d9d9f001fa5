/*
 * Feeds invalid numbers, null pointers and shapes that already have an owner to circles, materials
 * and bodies, and checks that each is refused with a telling message and leaves the object as it
 * was. The refusals are tables of deferred calls that expectRefused runs one by one. Another test
 * checks the opposite path: valid changes to a shape must reach the mass and geometry of a body
 * already in a space.
 */
#include "kestrune/physics/Shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "kestrune/physics/Circle.h"
#include "kestrune/physics/Geom.h"
#include "kestrune/physics/Space.h"
#include "support/PhysicsFixtures.h"

namespace physics {
namespace {

using testing::disc;
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

struct Refusal {
    const char* what;
    // Wrapped in a function so that the throwing expression runs inside the try block of
    // expectRefused, not while the table is being built.
    std::function<void()> call;
    const char* message;  // part of the error text
};

void expectRefused(const std::vector<Refusal>& refusals) {
    for (const auto& r : refusals) {
        try {
            // Only std::invalid_argument counts as a refusal; another exception type leaves the
            // loop and fails the whole test.
            r.call();
            ADD_FAILURE() << r.what << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << r.what << ": " << e.what();
        }
    }
}

TEST(Shape, BadShapesAndMaterialsAreRefused) {
    auto owner = disc(BodyType::DYNAMIC, {0, 0}, 5);
    auto taken = owner->get_shapes().at(0);
    auto loose = std::make_shared<Circle>(5);
    // The first four Material arguments are elasticity, dynamic friction, static friction and
    // density, so each bad value sits in the position its message names.
    expectRefused({
        {"zero radius", [] { Circle{0}; }, "radius"},
        {"negative radius", [] { Circle{-3}; }, "radius"},
        {"NaN radius", [] { Circle{nan}; }, "radius"},
        {"infinite radius", [] { Circle{inf}; }, "radius"},
        {"NaN centre", [] { Circle(5, Vec2(nan, 0)); }, "localCOM"},
        {"zero density", [] { Material(0, 1, 2, 0, 1); }, "density"},
        {"negative density", [] { Material(0, 1, 2, -20, 1); }, "density"},
        {"NaN elasticity", [] { Material(nan, 1, 2, 20, 1); }, "elasticity"},
        {"infinite friction", [] { Material(0, inf, 2, 20, 1); }, "dynamicFriction"},
        {"negative friction", [] { Material(0, 1, -2, 20, 1); }, "staticFriction"},
        {"NaN centre later", [&] { loose->set_localCOM(Vec2(0, inf)); }, "set_localCOM"},
        {"null material", [&] { loose->set_material(nullptr); }, "material"},
        {"null shape", [&] { owner->get_shapes().add(nullptr); }, "null"},
        {"shape of another body", [&] { std::make_shared<Body>()->get_shapes().add(taken); }, "already"},
        {"same shape twice", [&] { owner->get_shapes().add(taken); }, "already"},
    });
    // Three of the refused calls tried to add to a body, two of them to this one, which must still
    // hold just its first disc.
    EXPECT_EQ(owner->get_shapes().get_length(), 1);
    EXPECT_EQ(loose->get_localCOM(), Vec2());
    EXPECT_THROW(owner->get_shapes().at(1), std::out_of_range);
}

TEST(Shape, ChangesReachTheBodyInTheSpace) {
    Space space;
    auto body = disc(BodyType::DYNAMIC, {0, 0}, 10, 1);
    body->set_space(&space);
    auto extra = std::make_shared<Circle>(10, Vec2(40, 0), testing::densityOf(3));
    body->get_shapes().add(extra);
    // Equal radii leave only the densities to weigh: (1 * 0 + 3 * 40) / 4 = 30.
    EXPECT_NEAR(body->get_localCOM().x, 30, 1e-9);

    // A heavier material and a moved centre: Box2D's mass must follow, or Δv would differ.
    extra->set_material(testing::densityOf(1));
    extra->set_localCOM(Vec2(0, 40));
    double mass = body->get_mass();
    EXPECT_NEAR(mass, 200 * std::numbers::pi, 1e-9);
    // The impulse is scaled by the mass the body reports. Had Box2D kept the earlier 400 pi
    // instead of 200 pi, the velocity would come out as 6, not 12.
    body->applyImpulse(Vec2(0, mass * 12));
    EXPECT_NEAR(body->get_velocity().y, 12, 1e-4);

    auto probe = disc(BodyType::DYNAMIC, {0, 100}, 1);
    // The moved disc at (0, 40) is the nearest one, giving 49; the disc at the origin would give
    // 89.
    EXPECT_NEAR(Geom::closestPoints(*probe, *body).distance, 100 - 40 - 10 - 1, 1e-4);
    EXPECT_EQ(Material::steel()->get_density(), 7.8);
}

TEST(Body, BadValuesAreRefusedBeforeTheyReachBox2D) {
    Space space;
    auto ball = disc(BodyType::DYNAMIC, {10, 20}, 10);
    ball->set_velocity(Vec2(1, 2));
    ball->set_space(&space);
    auto noPoint = std::nullopt;
    // Finite values can be refused too: 1e300 is far outside the range of a float, and an impulse
    // of 1e12 times the mass is turned down for the 1e12 px/s it would cause.
    expectRefused({
        {"NaN position", [&] { ball->set_position(Vec2(nan, 0)); }, "Body.set_position"},
        {"infinite position", [&] { ball->set_position(Vec2(0, -inf)); }, "Body.set_position"},
        {"huge position", [&] { ball->set_position(Vec2(1e300, 0)); }, "Body.set_position"},
        {"NaN velocity", [&] { ball->set_velocity(Vec2(0, nan)); }, "Body.set_velocity"},
        {"infinite rotation", [&] { ball->set_rotation(inf); }, "Body.set_rotation"},
        {"NaN spin", [&] { ball->set_angularVel(nan); }, "Body.set_angularVel"},
        {"NaN impulse", [&] { ball->applyImpulse(Vec2(nan, 0), noPoint, true); }, "Body.applyImpulse"},
        {"overflowing impulse", [&] { ball->applyImpulse(Vec2(1e12 * ball->get_mass(), 0)); },
         "resulting velocity"},
        {"NaN impulse point", [&] { ball->applyImpulse(Vec2(1, 0), Vec2(nan, nan)); }, "Body.applyImpulse"},
        {"NaN start", [] { Body(BodyType::KINEMATIC, Vec2(nan, 0)); }, "Body.position"},
    });
    // Exact equality holds because 10 and 20 survive the conversion to float metres and back, the
    // scale being a power of two.
    EXPECT_EQ(ball->get_position(), Vec2(10, 20));
    EXPECT_NEAR(ball->get_velocity().y, 2, 1e-6);
    space.step(1.0 / 60, 20, 20);
    EXPECT_TRUE(std::isfinite(ball->get_position().x));
    // The step moves the ball by its original 2 px/s for 1/60 s, so none of the refused velocities
    // or impulses had an effect.
    EXPECT_NEAR(ball->get_position().y, 20 + 2.0 / 60, 1e-4);
}

}  // namespace
}  // namespace physics
