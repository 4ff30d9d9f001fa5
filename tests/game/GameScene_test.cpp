#include "game/scenes/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/entities/Planet.h"
#include "game/entities/Player.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/graphics/Backdrop.h"
#include "support/GameFixture.h"

using entities::Planet;
using kestrune::Kes;
using physics::Vec2;
using scenes::GameScene;

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

class GameSceneTest : public testing_support::GameFixture {
protected:
    // Makes the scene current and runs the frame that begins it.
    std::shared_ptr<GameScene> start() {
        auto scene = std::make_shared<GameScene>(nullptr);
        engine->set_scene(scene);
        host.frame(16);
        return scene;
    }
    // A planet of one disc of the given radius centred on its origin, not spinning.
    static std::shared_ptr<Planet> lonePlanet(GameScene& scene, double radius, Vec2 at) {
        auto planet = std::make_shared<Planet>(radius, radius, radius, 1);
        planet->body->set_angularVel(0);
        planet->body->set_position(at);
        planet->body->set_space(scene.space.get());
        scene.planets.push_back(planet);
        return planet;
    }
};

// The engine's generator, written out independently: the level must come from its draws in order.
struct ParkMiller {
    double seed;
    double next() {
        seed = std::floor(std::fmod(seed * 16807.0, 2147483647.0));
        return seed / 2147483647.0;
    }
};

TEST_F(GameSceneTest, TheLevelIsTheBackdropThePlayerAtTheOriginAndFourPlanetsMadeFromTheSeedInDrawOrder) {
    general = {3, 0, 7, 12};  // 4, 1, 8 and 5 discs
    Kes::set_randomSeed(20240611);
    generalDraws = 0;
    auto scene = std::make_shared<GameScene>(nullptr);
    scene->begin();
    scene->updateLists();

    ParkMiller expected{20240611};
    ASSERT_EQ(scene->planets.size(), 4u);
    for (size_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(testing::Message() << "planet " << p);
        const Planet& planet = *scene->planets[p];
        const auto& shapes = planet.body->get_shapes();
        ASSERT_EQ(shapes.get_length(), static_cast<int32_t>(general[p] % 8 + 1));
        for (const auto& shape : shapes) {
            const double r = expected.next() * 80 + 80;
            const double offset = expected.next() * (300 - r);
            const double angle = expected.next() * TWO_PI;
            EXPECT_DOUBLE_EQ(shape->castCircle().get_radius(), r);
            EXPECT_NEAR(shape->get_localCOM().x, offset * std::cos(angle), 1e-9);
            EXPECT_NEAR(shape->get_localCOM().y, offset * std::sin(angle), 1e-9);
        }
        EXPECT_NEAR(planet.body->get_angularVel(),
                    expected.next() * std::numbers::pi / 4 - std::numbers::pi / 8, 1e-6);
        const double length = expected.next() * 200 + 300;
        const double angle = expected.next() * TWO_PI;
        EXPECT_NEAR(planet.body->get_position().x, length * std::cos(angle), 1e-3);
        EXPECT_NEAR(planet.body->get_position().y, length * std::sin(angle), 1e-3);
        EXPECT_EQ(planet.body->get_space(), scene->space.get());
    }
    EXPECT_EQ(Kes::_seed, static_cast<int32_t>(expected.seed));

    // One layer, drawn in the order of addition: the backdrop under the player, the planets over it.
    std::vector<std::shared_ptr<kestrune::Entity>> layer;
    scene->getLayer(0, layer);
    ASSERT_EQ(layer.size(), 6u);
    auto backdrop = std::dynamic_pointer_cast<kestrune::graphics::Backdrop>(layer[0]->get_graphic());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->scrollX, 0.1);
    EXPECT_EQ(backdrop->scrollY, 0.1);
    EXPECT_EQ(layer[1], scene->player);
    for (size_t p = 0; p < 4; ++p) EXPECT_EQ(layer[p + 2], scene->planets[p]);
    EXPECT_EQ(scene->player->body->get_position(), Vec2());
    EXPECT_EQ(scene->space->get_bodies().size(), 5u);
}

TEST_F(GameSceneTest, GravityAddsTheSummedPullOverOneSixtiethAsVelocityWhateverTheMass) {
    auto scene = std::make_shared<GameScene>(nullptr);
    lonePlanet(*scene, 100, Vec2(0, 0));
    lonePlanet(*scene, 100, Vec2(0, 450));
    const double probe = 0.001;
    struct Case {
        double density;
        Vec2 at;
        Vec2 acceleration;  // px/s^2 expected from the two planets
    };
    const double up = 1e6 / ((100 - probe) * (100 - probe));    // the planet at the origin
    const double down = 1e6 / ((150 - probe) * (150 - probe));  // the one below
    const double side = 1e6 / ((100 - probe) * (100 - probe));
    const std::vector<Case> cases = {
        {1.0, Vec2(0, 200), Vec2(0, down - up)},
        {50.0, Vec2(0, 200), Vec2(0, down - up)},
        {7.8, Vec2(0, -200), Vec2(0, side)},  // the lower planet's disc is 550 px away: no pull
        {7.8, Vec2(2000, 0), Vec2()},
    };
    std::vector<std::shared_ptr<physics::Body>> bodies;
    for (const Case& c : cases) {
        bodies.push_back(crate(10, c.density, c.at));
        bodies.back()->set_space(scene->space.get());
    }
    // A body without a gravity record is not the game's: left alone.
    auto stranger = crate(10, 1, Vec2(-200, 0));
    stranger->get_userData().remove("gravity");
    stranger->set_space(scene->space.get());

    scene->update();

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec2 v = bodies[i]->get_velocity();
        EXPECT_NEAR(v.x, cases[i].acceleration.x / 60, 1e-4);
        EXPECT_NEAR(v.y, cases[i].acceleration.y / 60, 1e-4);
        const Vec2* gravity = bodies[i]->get_userData().getIf<Vec2>("gravity");
        ASSERT_NE(gravity, nullptr);
        EXPECT_NEAR(gravity->y / bodies[i]->get_mass(), cases[i].acceleration.y, 1e-6);
    }
    EXPECT_EQ(stranger->get_velocity(), Vec2());
    for (const auto& planet : scene->planets) EXPECT_EQ(planet->body->get_velocity(), Vec2());
}

TEST_F(GameSceneTest, EveryUpdateStepsOneSixtiethOfASecondHoweverLongTheFrameAndTheCameraTrailsByOneStep) {
    auto scene = start();
    // Far from every planet (they lie within 800 px of the origin): no pull, no contact.
    auto& body = *scene->player->body;
    body.set_position(Vec2(5000, 100));
    body.set_velocity(Vec2(600, -120));
    host.frame(16);
    for (int64_t ms : {1, 16, 17, 33, 250}) {
        SCOPED_TRACE(ms);
        const double x = scene->player->get_x();
        const double y = scene->player->get_y();
        host.frame(ms);
        EXPECT_NEAR(scene->player->get_x() - x, 10, 1e-3);
        EXPECT_NEAR(scene->player->get_y() - y, -2, 1e-3);
        // Centred on where the player was before this step.
        EXPECT_DOUBLE_EQ(Kes::camera->x, x - 320);
        EXPECT_DOUBLE_EQ(Kes::camera->y, y - 240);
    }
}

TEST_F(GameSceneTest, TheBlackHoleCirclesTheOriginByTheWallClockAndIsPlacedInTextureCoordinates) {
    wallClock = 0;
    auto scene = start();  // the first update: the camera centred on the player at the origin
    EXPECT_DOUBLE_EQ(scene->bhx, 400);
    EXPECT_NEAR(scene->bhy, 0, 1e-12);
    auto uniforms = scene->blackHoleUniforms();
    EXPECT_STREQ(uniforms[0].first, "blackHoleX");
    EXPECT_DOUBLE_EQ(uniforms[0].second, 1.125);
    EXPECT_STREQ(uniforms[1].first, "blackHoleY");
    EXPECT_NEAR(uniforms[1].second, 0.5, 1e-12);
    EXPECT_STREQ(uniforms[2].first, "apply");
    EXPECT_EQ(uniforms[2].second, 1.0);

    // A quarter orbit later the hole is below the origin, off screen: still handed over.
    wallClock = 2.5 * std::numbers::pi;
    const double px = scene->player->get_x();
    const double py = scene->player->get_y();
    host.frame(16);
    EXPECT_NEAR(scene->bhx, 0, 1e-9);
    EXPECT_NEAR(scene->bhy, 400, 1e-9);
    uniforms = scene->blackHoleUniforms();
    EXPECT_NEAR(uniforms[0].second, (0 - (px - 320)) / 640, 1e-9);
    EXPECT_NEAR(uniforms[1].second, 1 - (400 - (py - 240)) / 480, 1e-9);
}

}  // namespace
