#include "kestrune/physics/Body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kestrune/physics/Space.h"
#include "kestrune/physics/Units.h"
#include "support/PhysicsFixtures.h"

namespace physics {
namespace {

using testing::densityOf;
using testing::disc;
constexpr double pi = std::numbers::pi;
constexpr double h = 1.0 / 60.0;

// Box2D keeps floats: values read back from a body in a space carry float rounding.
void expectNearF(double actual, double expected) {
    EXPECT_NEAR(actual, expected, 1e-6 * std::fmax(1.0, std::fabs(expected)));
}

static_assert(toPixels(toMetres(123.456)) == 123.456, "the scale must stay a power of two");

class BodyImpulse : public ::testing::TestWithParam<bool> {};

TEST_P(BodyImpulse, EachImpulseChangesVelocityByImpulseOverMass) {
    bool inSpace = GetParam();
    Space space;
    auto ball = disc(BodyType::DYNAMIC, {0, 0}, 10, 7.8);
    if (inSpace) ball->set_space(&space);
    double mass = ball->get_mass();
    ASSERT_NEAR(mass, 7.8 * pi * 100, 1e-9);

    const double dv = 50.0;  // px/s per step, as a constant pull of 3000 px/s^2 would give
    const int steps = 30;
    for (int i = 0; i < steps; ++i) {
        double before = ball->get_velocity().y;
        ball->applyImpulse(Vec2(0, dv * mass), std::nullopt, true);
        EXPECT_NEAR(ball->get_velocity().y - before, dv, 1e-3);
        if (inSpace) space.step(h, 20, 20);
    }
    EXPECT_NEAR(ball->get_velocity().y, dv * steps, 1e-2);
    EXPECT_EQ(ball->get_velocity().x, 0.0);
    EXPECT_EQ(ball->get_angularVel(), 0.0);
    if (inSpace) {
        // Semi-implicit Euler: after step k the body has moved by h * dv * k more.
        expectNearF(ball->get_position().y, h * dv * steps * (steps + 1) / 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(InAndOutOfSpace, BodyImpulse, ::testing::Bool());

TEST(Body, ImpulseAtAPointSpinsOnlyWhenRotationIsAllowed) {
    for (bool inSpace : {false, true}) {
        for (bool allow : {true, false}) {
            Space space;
            auto ball = disc(BodyType::DYNAMIC, {100, 0}, 10, 2);
            ball->set_allowRotation(allow);
            if (inSpace) ball->set_space(&space);
            // A push downwards on the right edge turns the ball clockwise on screen (positive).
            ball->applyImpulse(Vec2(0, 1000), Vec2(110, 0));
            double inertia = 0.5 * ball->get_mass() * 100;
            if (allow) {
                EXPECT_NEAR(ball->get_angularVel(), 10 * 1000 / inertia, 1e-5) << inSpace;
            } else {
                EXPECT_EQ(ball->get_angularVel(), 0.0) << inSpace;
            }
            EXPECT_NEAR(ball->get_velocity().y, 1000 / ball->get_mass(), 1e-5);
        }
    }
}

struct DiscSpec {
    double radius;
    Vec2 offset;
    double density;
};
struct MassCase {
    const char* name;
    std::vector<DiscSpec> discs;
    double mass;
    Vec2 centre;
};

TEST(Body, MassAndCentreOfSeveralDiscs) {
    const std::vector<MassCase> cases = {
        {"one disc", {{10, {0, 0}, 7.8}}, 7.8 * pi * 100, {0, 0}},
        {"offset disc", {{80, {120, -50}, 20}}, 20 * pi * 6400, {120, -50}},
        {"two equal discs", {{20, {-50, 0}, 1}, {20, {50, 0}, 1}}, 2 * pi * 400, {0, 0}},
        {"sizes weigh", {{10, {0, 0}, 1}, {20, {30, 0}, 1}}, 500 * pi, {24, 0}},
        {"densities weigh", {{10, {0, 0}, 1}, {10, {0, 40}, 3}}, 400 * pi, {0, 30}},
        {"eight discs",
         {{80, {0, 0}, 20},
          {90, {100, 0}, 20},
          {100, {0, 100}, 20},
          {110, {-100, 0}, 20},
          {120, {0, -100}, 20},
          {130, {50, 50}, 20},
          {140, {-50, 50}, 20},
          {150, {50, -50}, 20}},
         0,
         {}},
    };
    for (MassCase c : cases) {
        if (c.mass == 0) {  // worked out from the table itself
            Vec2 moment;
            for (const auto& d : c.discs) {
                double m = d.density * pi * d.radius * d.radius;
                c.mass += m;
                moment.addeq(d.offset.mul(m));
            }
            c.centre = moment.mul(1 / c.mass);
        }
        for (BodyType type : {BodyType::DYNAMIC, BodyType::KINEMATIC}) {
            Space space;
            auto body = std::make_shared<Body>(type, Vec2(300, 200));
            for (const auto& d : c.discs) {
                body->get_shapes().add(std::make_shared<Circle>(d.radius, d.offset, densityOf(d.density)));
            }
            EXPECT_NEAR(body->get_mass(), c.mass, 1e-9 * c.mass) << c.name;
            EXPECT_NEAR(body->get_localCOM().x, c.centre.x, 1e-9) << c.name;
            EXPECT_NEAR(body->get_localCOM().y, c.centre.y, 1e-9) << c.name;
            EXPECT_NEAR(body->get_worldCOM().x, 300 + c.centre.x, 1e-9) << c.name;

            // Box2D must weigh the discs the same way, or impulses would not give impulse / mass.
            body->set_space(&space);
            body->applyImpulse(Vec2(c.mass * 400, 0));
            double expected = type == BodyType::DYNAMIC ? 400.0 : 0.0;
            EXPECT_NEAR(body->get_velocity().x, expected, 1e-3) << c.name;
        }
    }
}

TEST(Body, ShapeCentresFollowPositionAndRotation) {
    Space space;
    auto planet = std::make_shared<Body>(BodyType::KINEMATIC, Vec2(50, 60));
    auto shape = std::make_shared<Circle>(20, Vec2(100, 0));
    planet->get_shapes().add(shape);
    EXPECT_EQ(shape->get_body(), planet.get());
    EXPECT_EQ(shape->get_worldCOM(), Vec2(150, 60));

    // A quarter turn clockwise on screen in one second carries +x to +y (down).
    planet->set_angularVel(pi / 2);
    planet->set_space(&space);
    for (int i = 0; i < 60; ++i) space.step(h, 20, 20);
    EXPECT_NEAR(planet->get_rotation(), pi / 2, 1e-4);
    EXPECT_NEAR(shape->get_worldCOM().x, 50, 1e-2);
    EXPECT_NEAR(shape->get_worldCOM().y, 160, 1e-2);
    EXPECT_NEAR(planet->get_position().x, 50, 1e-4);  // it turns about its origin
}

TEST(Body, StateRoundTripsThroughTheSpaceInPixels) {
    const Vec2 position(123.456, -987.25);
    const Vec2 velocity(321.5, -45.125);
    auto body = disc(BodyType::DYNAMIC, position, 10);
    body->set_velocity(velocity);
    body->set_rotation(1.25);
    body->set_angularVel(-0.75);
    body->set_isBullet(true);

    auto expectState = [&](Vec2 p, double rotation) {
        expectNearF(body->get_position().x, p.x);
        expectNearF(body->get_position().y, p.y);
        expectNearF(body->get_velocity().x, velocity.x);
        expectNearF(body->get_velocity().y, velocity.y);
        expectNearF(body->get_rotation(), rotation);
        expectNearF(body->get_angularVel(), -0.75);
        EXPECT_TRUE(body->get_isBullet());
    };
    {
        Space space;
        body->set_space(&space);
        EXPECT_EQ(body->get_space(), &space);
        expectState(position, 1.25);
        space.step(0.1, 8, 3);
        // Velocities are px/s: a tenth of a second moves the body by a tenth of them.
        expectState(position.add(velocity.mul(0.1)), 1.25 - 0.075);
        body->set_space(nullptr);
        EXPECT_EQ(body->get_space(), nullptr);
        expectState(position.add(velocity.mul(0.1)), 1.25 - 0.075);

        body->set_space(&space);
        body->set_position(Vec2(-5, 7));
    }
    // The space went first: the body left it with its state.
    EXPECT_EQ(body->get_space(), nullptr);
    expectState(Vec2(-5, 7), 1.25 - 0.075);
    Space other;
    body->set_space(&other);
    expectState(Vec2(-5, 7), 1.25 - 0.075);
}

TEST(Body, LeavingTheSpaceWhileWalkingItsBodiesIsSafe) {
    Space space;
    // Five touching balls in a row, owned by the space alone; every other one leaves.
    for (int i = 0; i < 5; ++i) {
        auto ball = disc(BodyType::DYNAMIC, {i * 19.0, 0}, 10);
        ball->get_userData().set("index", i);
        ball->set_space(&space);
    }
    space.step(h, 20, 20);
    for (const auto& body : space.get_bodies()) ASSERT_FALSE(body->get_arbiters().empty());

    for (const auto& body : space.get_bodies()) {
        const double* index = body->get_userData().getIf<double>("index");
        ASSERT_NE(index, nullptr);
        if (static_cast<int>(*index) % 2 == 0) body->set_space(nullptr);
    }
    auto remaining = space.get_bodies();
    ASSERT_EQ(remaining.size(), 2u);
    for (const auto& body : remaining) {
        // The removed bodies are gone now: no arbiter may still point at them.
        for (const auto& arbiter : body->get_arbiters()) {
            EXPECT_EQ(arbiter.get_body1()->get_space(), &space);
            EXPECT_EQ(arbiter.get_body2()->get_space(), &space);
        }
    }
    space.step(h, 20, 20);

    // A body may also take another one out of the space from inside the walk.
    auto walk = space.get_bodies();
    for (const auto& body : walk) {
        if (body->get_space() != &space) continue;
        for (const auto& other : space.get_bodies()) {
            if (other != body) other->set_space(nullptr);
        }
    }
    EXPECT_EQ(space.get_bodies().size(), 1u);
    space.step(h, 20, 20);
}

TEST(Body, JoiningASpaceNeedsSharedOwnership) {
    Space space;
    Body onStack;
    EXPECT_THROW(onStack.set_space(&space), std::logic_error);
    EXPECT_TRUE(space.get_bodies().empty());

    auto empty = std::make_shared<Body>();
    EXPECT_THROW(empty->applyImpulse(Vec2(1, 0)), std::logic_error);  // no shapes, no mass
}

}  // namespace
}  // namespace physics
