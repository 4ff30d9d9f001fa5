#include "game/entities/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/entities/Planet.h"
#include "game/scenes/GameScene.h"
#include "kestrune/engine/utils/Key.h"
#include "kestrune/physics/Geom.h"
#include "support/GameFixture.h"

using entities::Planet;
using entities::Player;
using kestrune::utils::Key;
using physics::Vec2;

namespace {

// A lone still planet (one disc of radius 100 at the origin) in a game scene, and the player
// placed beside it. The scene steps the world and pulls; the player's update is called by hand,
// so a test can call it again against the same contacts.
class PlayerTest : public testing_support::GameFixture {
protected:
    void place(Vec2 side) {
        scene = std::make_shared<scenes::GameScene>(nullptr);
        planet = std::make_shared<Planet>(100, 100, 100, 1);
        planet->body->set_angularVel(0);
        planet->body->set_space(scene->space.get());
        scene->planets.push_back(planet);
        player = std::make_shared<Player>();
        player->body->set_position(side.mul(111));
        player->body->set_space(scene->space.get());
    }
    void step() {
        scene->update();
        player->update();
    }
    bool grounded() const {
        const bool* onGround = player->body->get_userData().getIf<bool>("onGround");
        return onGround && *onGround;
    }
    // The distance between the player's centre and the planet's surface.
    double height() const { return player->body->get_position().get_length() - 100; }
    // Falls onto the planet and settles there.
    void land() {
        for (int i = 0; i < 90; ++i) step();
        ASSERT_TRUE(grounded());
        EXPECT_GE(height(), 9);
        EXPECT_LE(height(), 10.5);
    }
    void hold(bool q, bool d, bool space) {
        key(Key::Q, q);
        key(Key::D, d);
        key(Key::SPACE, space);
    }

    std::shared_ptr<scenes::GameScene> scene;
    std::shared_ptr<Planet> planet;
    std::shared_ptr<Player> player;
};

TEST_F(PlayerTest, OnAPlanetTheSpriteFacesItWithItsLeftSideAndQAndDWalkTwoPixelsAlongTheSurface) {
    struct Side {
        const char* what;
        Vec2 side;     // where the player stands, seen from the planet's centre
        double angle;  // of the sprite, degrees
        Vec2 tangent;  // the way Q walks
    };
    for (const Side& s :
         {Side{"on top", Vec2(0, -1), 90, Vec2(-1, 0)}, Side{"left of it", Vec2(-1, 0), 180, Vec2(0, 1)},
          Side{"under it", Vec2(0, 1), 270, Vec2(1, 0)}, Side{"right of it", Vec2(1, 0), 0, Vec2(0, -1)}}) {
        SCOPED_TRACE(s.what);
        place(s.side);
        land();
        EXPECT_NEAR(std::remainder(player->img->angle - s.angle, 360), 0, 0.5);
        struct Keys {
            bool q, d;
            double along;  // px along the tangent
        };
        for (const Keys& k :
             {Keys{true, false, 2}, Keys{false, true, -2}, Keys{true, true, 0}, Keys{false, false, 0}}) {
            SCOPED_TRACE(testing::Message() << "Q " << k.q << ", D " << k.d);
            const Vec2 before = player->body->get_position();
            const Vec2 tangent = planet->computeGravity(*player->body).unit().perp();
            EXPECT_NEAR(tangent.x, s.tangent.x, 0.05);  // a step aside turns it by 1 degree
            EXPECT_NEAR(tangent.y, s.tangent.y, 0.05);
            hold(k.q, k.d, false);
            player->update();
            const Vec2 moved = player->body->get_position().sub(before);
            EXPECT_NEAR(moved.x, tangent.x * k.along, 1e-3);
            EXPECT_NEAR(moved.y, tangent.y * k.along, 1e-3);
            EXPECT_EQ(player->get_x(), player->body->get_position().x);
            EXPECT_EQ(player->get_y(), player->body->get_position().y);
        }
        hold(false, false, false);
    }
    EXPECT_TRUE(traced.empty());
}

TEST_F(PlayerTest, WedgedBetweenTwoPlanetsThePlanetOfTheFirstContactIsTheGround) {
    scene = std::make_shared<scenes::GameScene>(nullptr);
    // Two still planets of one disc each, their surfaces half a pixel into the player on either side.
    std::shared_ptr<Planet> sides[2];
    const double radius[2] = {100, 50};
    const double centre[2] = {-109.5, 59.5};
    for (int i = 0; i < 2; ++i) {
        sides[i] = std::make_shared<Planet>(radius[i], radius[i], radius[i], 1);
        sides[i]->body->set_angularVel(0);
        sides[i]->body->set_position(Vec2(centre[i], 0));
        sides[i]->body->set_space(scene->space.get());
        scene->planets.push_back(sides[i]);
    }
    player = std::make_shared<Player>();
    player->body->set_space(scene->space.get());
    scene->update();

    const physics::ArbiterList arbiters = player->body->get_arbiters();
    ASSERT_EQ(arbiters.size(), 2u);
    const physics::Body* first =
        arbiters[0].get_body1() == player->body.get() ? arbiters[0].get_body2() : arbiters[0].get_body1();
    const Planet* ground = first->get_userData().getObject<Planet>("planet");
    ASSERT_NE(ground, nullptr);
    player->update();
    ASSERT_TRUE(grounded());
    // The pull of that planet alone, which points at it: the sprite's left side faces it.
    const Vec2* gravity = player->body->get_userData().getIf<Vec2>("gravity");
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(*gravity, ground->computeGravity(*player->body));
    EXPECT_EQ(gravity->x < 0, ground == sides[0].get());
    EXPECT_NEAR(player->img->angle, ground == sides[0].get() ? 0 : 180, 1);
}

TEST_F(PlayerTest, InTheAirNoKeyActsAndSpriteAngleAndJumpCountStay) {
    place(Vec2(0, -5));  // 555 px from the centre: out of reach
    step();
    ASSERT_FALSE(grounded());
    player->img->angle = 33;
    player->jumpTimer = 2;
    hold(true, true, true);
    const Vec2 before = player->body->get_position();
    const Vec2 velocity = player->body->get_velocity();
    player->update();
    EXPECT_EQ(player->body->get_position(), before);
    EXPECT_EQ(player->body->get_velocity(), velocity);
    EXPECT_EQ(player->img->angle, 33);
    EXPECT_EQ(player->jumpTimer, 2);
    EXPECT_TRUE(traced.empty());
    EXPECT_EQ(player->get_x(), before.x);
    EXPECT_EQ(player->get_y(), before.y);
}

TEST_F(PlayerTest, SpaceJumpsAwayWithOneTraceOfThePullAndHeldAgainOnlyAfterFourGroundedUpdates) {
    place(Vec2(0, -1));
    land();
    hold(false, false, true);
    const Vec2 pull = planet->computeGravity(*player->body);
    const Vec2 velocity = player->body->get_velocity();
    player->update();
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0], "Player:88: { x: " + platform::floatToString(pull.x) +
                             " y: " + platform::floatToString(pull.y) + " }\n");
    // 0.0525 of the pull as an impulse away from the planet: about 525 px/s off a 10 px high perch.
    const Vec2 dv = player->body->get_velocity().sub(velocity);
    EXPECT_NEAR(dv.x, pull.x * -0.0525 / player->body->get_mass(), 0.01);
    EXPECT_NEAR(dv.y, pull.y * -0.0525 / player->body->get_mass(), 0.01);
    EXPECT_GT(dv.get_length(), 500);
    EXPECT_LT(dv.get_length(), 600);
    EXPECT_EQ(player->jumpTimer, 4);

    for (int i = 3; i >= 0; --i) {
        player->update();
        EXPECT_EQ(player->jumpTimer, i);
    }
    EXPECT_EQ(traced.size(), 1u);
    player->update();
    EXPECT_EQ(traced.size(), 2u);
    EXPECT_EQ(player->jumpTimer, 4);
}

TEST_F(PlayerTest, AJumpLeavesTheGroundWithAllOfItsImpulseAndRisesStraightAway) {
    place(Vec2(0, -1));
    land();
    const double mass = player->body->get_mass();
    // At rest the step leaves no velocity: all there is comes from the pull given after it.
    const double kick = planet->computeGravity(*player->body).y * scenes::GameScene::STEP / mass;
    EXPECT_NEAR(player->body->get_velocity().y, kick, 0.5);
    EXPECT_EQ(player->body->get_velocity().x, 0);

    hold(false, false, true);
    const double launch =
        player->body->get_velocity().y + planet->computeGravity(*player->body).y * -0.0525 / mass;
    player->update();
    hold(false, false, false);
    step();
    // The step keeps the whole launch; the velocity holds it plus the pull given after the step.
    const double pull = planet->computeGravity(*player->body).y * scenes::GameScene::STEP / mass;
    EXPECT_NEAR(player->body->get_velocity().y - pull, launch, 0.5);
    ASSERT_FALSE(grounded());  // the surface the step carried it off is no contact any more
    for (int i = 1; i < 120; ++i) {
        step();
        ASSERT_FALSE(grounded()) << i;
    }
    EXPECT_GT(height(), 120);
    EXPECT_EQ(player->body->get_position().x, 0);
}

}  // namespace
