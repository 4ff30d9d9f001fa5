#include "game/entities/Planet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/Global.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/physics/Space.h"
#include "support/GameFixture.h"

using entities::Planet;
using kestrune::Kes;
using kestrune::graphics::Image;
using physics::Vec2;

namespace {

class PlanetTest : public testing_support::GameFixture {};

// The cast result is dereferenced without a check, so i must be the index of an existing circle.
// The reference points into the planet's body and must not outlive it.
const physics::Circle& disc(const Planet& p, int32_t i) { return p.body->get_shapes().at(i)->castCircle(); }

TEST_F(PlanetTest,
       PullFallsWithTheSquareOfTheSurfaceDistanceStopsBeyond400AndStaysFiniteAtAndInsideTheSurface) {
    // One disc of radius 100 centred on the planet's origin (area radius = disc radius).
    general = {0};
    Planet planet(100, 100, 100, 1);
    ASSERT_EQ(planet.body->get_shapes().get_length(), 1);
    const Vec2 out(0.6, 0.8);  // the side the pulled body lies on
    struct Case {
        const char* what;
        double centreDistance;  // of the pulled body's centre from the disc's centre
        double acceleration;    // px/s^2 toward the disc's centre
    };
    const double probe = 0.001;
    for (const Case& c : {
             Case{"d = 1", 101 + probe, 1e6},
             Case{"d = 100", 200 + probe, 100},
             Case{"d = 399", 499 + probe, 1e6 / (399.0 * 399.0)},
             // The range's end, a hundredth on either side: the distance goes through a square
             // root whose last bit differs between C libraries, so the case must not sit on 400.
             Case{"d just inside 400 still pulls", 499.99 + probe, 1e6 / (399.99 * 399.99)},
             Case{"d just past 400", 500.01 + probe, 0},
             Case{"d = 401", 501 + probe, 0},
             Case{"d below 1 pulls as at 1", 100.5 + probe, 1e6},
             Case{"d = 0, on the surface", 100 + probe, 1e6},
             Case{"centre inside the disc", 40, 1e6},
         }) {
        SCOPED_TRACE(c.what);
        // Two bodies of different mass: the pull over the mass depends on the distance only.
        for (double density : {1.0, 7.8}) {
            auto body = crate(10, density, out.mul(c.centreDistance));
            const Vec2 pull = planet.computeGravity(*body);
            const Vec2 acceleration = pull.mul(1 / body->get_mass());
            EXPECT_NEAR(acceleration.get_length(), c.acceleration, c.acceleration * 1e-6);
            if (c.acceleration > 0) {
                // Toward the centre, also from inside, where the nearest surface point is outward.
                EXPECT_NEAR(acceleration.x / c.acceleration, -out.x, 1e-9);
                EXPECT_NEAR(acceleration.y / c.acceleration, -out.y, 1e-9);
            }
        }
    }
    // Right at the centre there is no direction to pull in.
    const Vec2 atCentre = planet.computeGravity(*crate(10, 1, Vec2()));
    EXPECT_EQ(atCentre, Vec2());

    // With a second, nearer disc, the nearer surface wins.
    planet.body->get_shapes().add(std::make_shared<physics::Circle>(50, Vec2(300, 0)));
    const Vec2 pull = planet.computeGravity(*crate(10, 1, Vec2(200, 0)));
    EXPECT_GT(pull.x, 0);
    EXPECT_NEAR(pull.get_length() / (1 * std::numbers::pi * 100), 1e6 / ((50 - probe) * (50 - probe)), 1e-3);
}

TEST_F(PlanetTest, DiscsFromTheGeneralCountAndKesDrawsLieWithinTheAreaAndShowThePictureAtRadiusOver200) {
    for (int32_t seed : {1, 777, 123456789, 2147483646}) {
        // These draws give 1, 6, 8 and 4 discs by draw % 8 + 1. The last one exceeds the int32_t
        // range, so a signed remainder would come out negative.
        for (uint32_t draw : {0u, 5u, 7u, 4000000003u}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", general draw " << draw);
            Kes::set_randomSeed(seed);
            general = {draw};
            Planet planet(300, 80, 160, 8);
            const auto& shapes = planet.body->get_shapes();
            ASSERT_EQ(shapes.get_length(), static_cast<int32_t>(draw % 8 + 1));
            ASSERT_EQ(planet.gfx->get_count(), shapes.get_length());
            for (int32_t i = 0; i < shapes.get_length(); ++i) {
                const physics::Circle& c = disc(planet, i);
                EXPECT_GE(c.get_radius(), 80);
                EXPECT_LT(c.get_radius(), 160);
                // A disc's farthest point from the origin is its centre distance plus its radius,
                // so one of radius 100 must be centred less than 200 px out.
                EXPECT_LT(c.get_localCOM().get_length() + c.get_radius(), 300);
                EXPECT_EQ(c.get_material(), Global::mat_planet);
                auto* img = c.get_userData().getObject<Image>("img");
                ASSERT_NE(img, nullptr);
                EXPECT_EQ(planet.gfx->get_children()[static_cast<size_t>(i)].get(), img);
                EXPECT_DOUBLE_EQ(img->get_scale(), c.get_radius() / 200);
                EXPECT_EQ(img->originX, 20);  // centred on the 40 px stand-in picture
            }
            EXPECT_GE(planet.body->get_angularVel(), -std::numbers::pi / 8);
            EXPECT_LT(planet.body->get_angularVel(), std::numbers::pi / 8);
            EXPECT_EQ(planet.body->get_type(), physics::BodyType::KINEMATIC);
            EXPECT_EQ(planet.body->get_userData().getString("type"), "planet");
            EXPECT_EQ(planet.body->get_userData().getObject<Planet>("planet"), &planet);
            EXPECT_EQ(planet.get_graphic(), planet.gfx);
        }
    }
}

TEST_F(PlanetTest, DiscPicturesFollowTheSpinningDiscsWithoutTurning) {
    general = {2};  // three discs
    Kes::set_randomSeed(4242);
    auto planet = std::make_shared<Planet>(300, 80, 160, 8);
    const double spin = 0.3;
    planet->body->set_angularVel(spin);
    planet->body->set_position(Vec2(150, -60));
    physics::Space space;
    planet->body->set_space(&space);
    for (int step = 1; step <= 30; ++step) {
        space.step(1.0 / 60, 20, 20);
        planet->update();
    }
    const double turned = spin * 30 / 60;
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const physics::Circle& c = disc(*planet, i);
        // The offset is in the body's own frame, so the spin leaves it unchanged and it can be
        // rotated here by hand.
        const Vec2 local = c.get_localCOM();
        // The disc's offset turned about the planet's origin (clockwise on screen, y down).
        const Vec2 expected(150 + local.x * std::cos(turned) - local.y * std::sin(turned),
                            -60 + local.x * std::sin(turned) + local.y * std::cos(turned));
        auto* img = c.get_userData().getObject<Image>("img");
        EXPECT_NEAR(img->x, expected.x, 0.05);
        EXPECT_NEAR(img->y, expected.y, 0.05);
        EXPECT_EQ(img->angle, 0);
    }
    // The body sits at (150, -60) while the planet object stays at 0, so the pictures hold the
    // full position themselves.
    EXPECT_EQ(planet->get_x(), 0);
    EXPECT_EQ(planet->get_y(), 0);
}

}  // namespace
