#include "kestrune/physics/Space.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kestrune/physics/Body.h"
#include "kestrune/physics/Circle.h"
#include "kestrune/physics/Geom.h"
#include "support/PhysicsFixtures.h"

namespace physics {
namespace {

using testing::disc;
constexpr double h = 1.0 / 60.0;

TEST(Space, KinematicBodyKeepsItsVelocitiesAndIsNotPushed) {
    // Gravity is set so that the test can show the kinematic wall ignoring it while the ball
    // falls.
    Space space(Vec2(0, 500));
    auto wall = std::make_shared<Body>(BodyType::KINEMATIC);
    wall->get_shapes().add(
        std::make_shared<Circle>(50, Vec2(), std::make_shared<const Material>(0.5, 0.5, 0.5, 20)));
    wall->set_velocity(Vec2(30, 0));
    wall->set_angularVel(0.5);
    wall->set_space(&space);
    auto ball = std::make_shared<Body>(BodyType::DYNAMIC, Vec2(200, 0));
    ball->get_shapes().add(
        std::make_shared<Circle>(10, Vec2(), std::make_shared<const Material>(0.5, 0.5, 0.5, 7.8)));
    ball->set_velocity(Vec2(-600, 0));
    ball->set_space(&space);

    wall->applyImpulse(Vec2(-1e6, 0));  // ignored
    // 120 steps are two seconds, so the wall travels 30 * 2 = 60 pixels and turns 0.5 * 2 = 1
    // radian.
    for (int i = 0; i < 120; ++i) space.step(h, 20, 20);

    EXPECT_NEAR(wall->get_velocity().x, 30, 1e-4);
    EXPECT_NEAR(wall->get_velocity().y, 0, 1e-4);  // no gravity either
    EXPECT_NEAR(wall->get_angularVel(), 0.5, 1e-6);
    EXPECT_NEAR(wall->get_position().x, 60, 1e-2);
    EXPECT_NEAR(wall->get_position().y, 0, 1e-4);
    EXPECT_NEAR(wall->get_rotation(), 1.0, 1e-4);
    // The closing speed is 630 and the elasticity 0.5, so a head-on hit would send the ball off at
    // 30 + 315 = 345. Gravity makes the hit slightly off centre, hence the loose bound.
    EXPECT_GT(ball->get_velocity().x, 200);  // it bounced off the wall
}

// A ball held onto a spinning disc by an impulse toward its centre each step, as a planet's
// pull would hold it.
class RestingContact : public ::testing::Test {
protected:
    void SetUp() override {
        planet->set_angularVel(0.3);
        planet->set_space(&space);
        ball->set_space(&space);
    }
    // Steps first and pulls afterwards, so the last impulse is still unspent when this returns.
    // Each impulse adds 2000 / 60, about 33 px/s, whatever the mass, because it is scaled by the
    // mass. The direction is worked out anew each time since the spinning disc may carry the ball
    // around.
    void stepPulled(int steps) {
        for (int i = 0; i < steps; ++i) {
            space.step(h, 20, 20);
            Vec2 toCentre = planet->get_position().sub(ball->get_position()).unit();
            ball->applyImpulse(toCentre.mul(ball->get_mass() * 2000 * h), std::nullopt, true);
        }
    }

    // Declared before the bodies and therefore destroyed after them, so the space still exists
    // when the fixture lets go of its pointers.
    Space space;
    std::shared_ptr<Body> planet = disc(BodyType::KINEMATIC, {0, 0}, 100, 20);
    // The surfaces start 140 - 100 - 10 = 30 pixels apart.
    std::shared_ptr<Body> ball = disc(BodyType::DYNAMIC, {0, -140}, 10, 7.8);
};

TEST_F(RestingContact, BothBodiesReportTheContactWhileItLasts) {
    stepPulled(5);
    // The first step moves nothing and the next four add up to 33.3 * (1 + 2 + 3 + 4) / 60, about
    // 5.6 of the 30 pixels.
    EXPECT_TRUE(ball->get_arbiters().empty());  // still falling
    stepPulled(120);

    for (const auto& body : {ball, planet}) {
        auto arbiters = body->get_arbiters();
        // Stops the test here if the list is empty, since the next line reads its first element.
        ASSERT_EQ(arbiters.size(), 1u);
        const Arbiter& a = arbiters[0];
        EXPECT_TRUE(a.isCollisionArbiter());
        // The order of the two bodies in an arbiter is left open, but shape and body numbers must
        // match each other, as the next check requires.
        EXPECT_TRUE((a.get_body1() == ball.get() && a.get_body2() == planet.get()) ||
                    (a.get_body1() == planet.get() && a.get_body2() == ball.get()));
        EXPECT_EQ(a.get_shape1()->get_body(), a.get_body1());
        EXPECT_NEAR(a.get_normal().get_length(), 1, 1e-5);
        // The planet's centre is the origin, so the length of the contact point is its distance
        // from that centre, which is the planet's radius.
        EXPECT_NEAR(a.get_contactPoint().get_length(), 100, 0.5);
    }
    // Resting on the surface: the centre sits one radius out, less Box2D's slop.
    Vec2 w1, w2;
    EXPECT_NEAR(Geom::distanceBody(*ball, *planet, w1, w2), 0, 0.3);

    // Replaces the whole velocity, including the pull left over from the last call, with 600 px/s
    // straight away from the planet.
    ball->set_velocity(planet->get_position().sub(ball->get_position()).unit().mul(-600));
    for (int i = 0; i < 10; ++i) space.step(h, 20, 20);
    EXPECT_TRUE(ball->get_arbiters().empty());
    EXPECT_TRUE(planet->get_arbiters().empty());
}

TEST(Space, AContactBouncesWithTheLesserElasticityOfItsTwoMaterials) {
    // The expected bounce is the smaller of the two elasticities: 0.2 against 1 returns 600 * 0.2
    // = 120 px/s. Swapped pairs make sure that neither body's material is favoured.
    struct Case {
        double ball, wall, bounce;
    } cases[] = {{0.5, 0, 0}, {0, 0.5, 0}, {0.2, 0, 0}, {0.5, 0.5, 0.5}, {0.2, 1, 0.2}, {1, 0.6, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ball << " on " << c.wall);
        Space space;
        auto wall = std::make_shared<Body>(BodyType::KINEMATIC);
        wall->get_shapes().add(
            std::make_shared<Circle>(50, Vec2(), std::make_shared<const Material>(c.wall, 0, 0, 20)));
        wall->set_space(&space);
        auto ball = std::make_shared<Body>(BodyType::DYNAMIC, Vec2(0, -100));
        ball->get_shapes().add(
            std::make_shared<Circle>(10, Vec2(), std::make_shared<const Material>(c.ball, 0, 0, 7.8)));
        ball->set_velocity(Vec2(0, 600));
        ball->set_space(&space);
        // The 40 pixel gap closes at 10 pixels a step, so twenty steps cover both the impact and
        // the departure.
        for (int i = 0; i < 20; ++i) space.step(h, 20, 20);
        EXPECT_NEAR(ball->get_velocity().y, -600 * c.bounce, 15);
    }
}

// A steel ball held onto an inelastic disc by a pull of 10^4 px/s^2, given as one impulse after
// each step as the game's planets give it: once landed it stays in contact, at rest.
TEST(Space, AStrongPullHoldsABallOnAnInelasticSurfaceWithoutHopping) {
    Space space;
    auto planet = disc(BodyType::KINEMATIC, {0, 0}, 100, 20);
    planet->set_space(&space);
    auto ball = std::make_shared<Body>(BodyType::DYNAMIC, Vec2(0, -115));
    ball->get_shapes().add(std::make_shared<Circle>(10, Vec2(), Material::steel()));
    ball->set_space(&space);
    // The ball sits straight above the centre and y points down, so a fixed +y direction is
    // enough. Each pull adds 1e4 / 60, about 167 px/s.
    auto pull = [&] { ball->applyImpulse(Vec2(0, ball->get_mass() * 1e4 * h), std::nullopt, true); };
    // One second to cross the 5 pixel gap and settle, with nothing checked yet.
    for (int i = 0; i < 60; ++i) {
        space.step(h, 20, 20);
        pull();
    }
    for (int i = 0; i < 60; ++i) {
        // The checks stand between the step and the pull: the step has used up the previous
        // impulse, whereas after pull the velocity would read about 167 again.
        space.step(h, 20, 20);
        ASSERT_EQ(ball->get_arbiters().size(), 1u) << i;
        EXPECT_NEAR(ball->get_velocity().y, 0, 0.5) << i;
        EXPECT_NEAR(ball->get_position().y, -110, 0.3) << i;
        pull();
    }
}

// A steel ball pulled onto a spinning inelastic disc as the game pulls its player (mass x 10^6
// / d^2 toward the disc, d from the ball's centre to the surface, one impulse after each step):
// carried round at rest, it touches the disc in every step, though in float it often ends a
// step a hair's breadth apart from the moving surface.
TEST(Space, ABallAtRestOnASpinningDiscTouchesItInEveryStep) {
    for (const double spin : {0.39, -0.2, 0.1}) {
        for (const double radius : {80.0, 160.0}) {
            SCOPED_TRACE(::testing::Message() << "spin " << spin << " radius " << radius);
            Space space;
            auto planet = std::make_shared<Body>(BodyType::KINEMATIC);
            planet->get_shapes().add(
                std::make_shared<Circle>(radius, Vec2(), std::make_shared<const Material>(0, 1, 2, 20, 1)));
            planet->set_angularVel(spin);
            planet->set_space(&space);
            auto ball = std::make_shared<Body>(BodyType::DYNAMIC, Vec2(0, -radius - 12));
            ball->get_shapes().add(std::make_shared<Circle>(10, Vec2(), Material::steel()));
            ball->set_allowRotation(false);
            ball->set_space(&space);
            auto pull = [&] {
                const Vec2 toward = planet->get_position().sub(ball->get_position());
                const double d = toward.get_length() - radius;
                ball->applyImpulse(toward.unit().mul(ball->get_mass() * 1e6 / (d * d) * h), std::nullopt,
                                   true);
            };
            for (int i = 0; i < 60; ++i) {
                space.step(h, 20, 20);
                pull();
            }
            int apart = 0, misplaced = 0;
            for (int i = 0; i < 600; ++i) {
                space.step(h, 20, 20);
                if (ball->get_arbiters().empty()) ++apart;
                for (const Arbiter& a : ball->get_arbiters()) {
                    // The normal points from one body to the other; the point is on the surface.
                    const Vec2 out = ball->get_position().sub(planet->get_position()).unit();
                    const double along = a.get_normal().dot(out) * (a.get_body1() == planet.get() ? 1 : -1);
                    const double at = a.get_contactPoint().sub(planet->get_position()).get_length();
                    if (std::abs(along - 1) > 1e-3 || std::abs(at - radius) > 0.5) ++misplaced;
                }
                pull();
            }
            EXPECT_EQ(apart, 0);
            EXPECT_EQ(misplaced, 0);
            Vec2 w1, w2;
            EXPECT_NEAR(Geom::distanceBody(*ball, *planet, w1, w2), 0, 0.3);  // still on the surface
        }
    }
}

TEST_F(RestingContact, TheStepThatCarriesABodyOffASurfaceEndsTheContact) {
    stepPulled(120);
    ASSERT_EQ(ball->get_arbiters().size(), 1u);
    ball->set_velocity(planet->get_position().sub(ball->get_position()).unit().mul(-600));
    // A single step must be enough to drop the arbiter; a list refreshed one step late would still
    // show it here.
    space.step(h, 20, 20);  // ten pixels off the surface
    EXPECT_TRUE(ball->get_arbiters().empty());
    EXPECT_TRUE(planet->get_arbiters().empty());
}

TEST(Space, ShapesCloseButApartHaveNoArbiter) {
    // Within Box2D's fattened bounds, so it keeps a contact for the pair, but not touching.
    Space space;
    auto a = disc(BodyType::KINEMATIC, {0, 0}, 50);
    auto b = disc(BodyType::DYNAMIC, {62, 0}, 10);
    a->set_space(&space);
    b->set_space(&space);
    space.step(h, 20, 20);
    EXPECT_TRUE(b->get_arbiters().empty());
    // The surfaces were 62 - 50 - 10 = 2 pixels apart; at 59 they overlap by one, and the same
    // pair must now report an arbiter.
    b->set_position(Vec2(59, 0));
    space.step(h, 20, 20);
    EXPECT_EQ(b->get_arbiters().size(), 1u);
}

TEST_F(RestingContact, LeavingTheSpaceTakesTheArbitersAlong) {
    stepPulled(120);
    ASSERT_FALSE(ball->get_arbiters().empty());
    // Just the planet leaves, and no step follows, so the ball's list has to be emptied by the
    // removal itself.
    planet->set_space(nullptr);
    EXPECT_TRUE(ball->get_arbiters().empty());
    EXPECT_TRUE(planet->get_arbiters().empty());
}

TEST(Space, BadStepsAreRefusedAndLeaveTheWorldAsItWas) {
    Space space(Vec2(0, 100));
    auto ball = disc(BodyType::DYNAMIC, {0, 0}, 10);
    ball->set_space(&space);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct BadStep {
        double dt;
        int32_t velocityIterations;
        int32_t positionIterations;
    };
    // The 1e300 entry is finite and positive, so testing for those two properties alone would let
    // it through.
    for (BadStep s : {BadStep{0, 10, 10}, BadStep{-h, 10, 10}, BadStep{nan, 10, 10}, BadStep{inf, 10, 10},
                      BadStep{1e300, 10, 10}, BadStep{h, -1, 10}, BadStep{h, 10, -1}}) {
        EXPECT_THROW(space.step(s.dt, s.velocityIterations, s.positionIterations), std::invalid_argument)
            << s.dt;
    }
    // Exact comparison is intended: with gravity set, even one accepted step would have changed
    // the velocity.
    EXPECT_EQ(ball->get_velocity(), Vec2());
    EXPECT_EQ(ball->get_position(), Vec2());
    EXPECT_THROW(space.set_gravity(Vec2(nan, 0)), std::invalid_argument);
    // Zero iterations are allowed, unlike -1. Gravity still acts, giving 100 / 60, so the refused
    // NaN did not replace it either.
    space.step(h, 0, 0);
    EXPECT_NEAR(ball->get_velocity().y, 100 * h, 1e-4);
}

}  // namespace
}  // namespace physics
