/*
 * Lays out the level in begin and advances it in update, in a fixed order. The pull is worked out
 * after the physics step, from the positions that step left, and goes into velocities, so it moves
 * bodies only in the next step. The entities update after that and read the step's contacts. The
 * black hole has no body here: its orbit only feeds the effect.
 */
#include "game/scenes/GameScene.h"

#include <cmath>
#include <numbers>

#include "game/PostProcess.h"
#include "game/entities/Planet.h"
#include "game/entities/Player.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/graphics/Backdrop.h"
#include "kestrune/physics/Body.h"
#include "kestrune/platform/app/Lib.h"

using kestrune::Kes;

namespace scenes {

GameScene::GameScene(std::shared_ptr<PostProcess> effect)
    : space(std::make_unique<physics::Space>()), blackHole(std::move(effect)) {}

GameScene::~GameScene() = default;

void GameScene::begin() {
    auto backdrop = std::make_shared<kestrune::graphics::Backdrop>("graphics/bg1.png");
    backdrop->scrollX = 0.1;
    backdrop->scrollY = 0.1;
    addGraphic(backdrop);

    player = std::make_shared<entities::Player>();
    player->body->set_space(space.get());
    add(player);

    for (int32_t i = 0; i < 4; ++i) {
        // The constructor draws from the same generator, so the planet must be built before its
        // distance and angle are drawn.
        planets.push_back(std::make_shared<entities::Planet>(300, 80, 160, 8));
        const auto& planet = planets.back();
        // Drawn one after the other: the order of the generator's draws is part of the level.
        const double length = Kes::get_random() * MIN_DIST + 300;
        const double angle = Kes::get_random() * 2 * std::numbers::pi;
        planet->body->set_position(physics::Vec2::fromPolar(length, angle));
        planet->body->set_space(space.get());
        add(planet);
    }
}

void GameScene::update() {
    // The player's position is the one its last update copied from the body: the camera
    // follows one step behind.
    if (player) {
        Kes::camera->x = player->get_x() - Kes::screen->width * 0.5;
        Kes::camera->y = player->get_y() - Kes::screen->height * 0.5;
    }

    space->step(STEP, 20, 20);

    for (const auto& body : space->get_bodies()) {
        physics::UserData& data = body->get_userData();
        if (data.getString("type") == "planet") continue;
        physics::Vec2* gravity = data.getIf<physics::Vec2>("gravity");
        if (!gravity) continue;  // nothing to pull on: the body is not one of the game's
        // The entry still holds an older pull, for a grounded player that of the touched planet
        // alone, so the sum restarts from zero.
        gravity->setxy(0, 0);
        for (const auto& planet : planets) gravity->addeq(planet->computeGravity(*body));
        // Pull times time is an impulse, and applyImpulse divides the mass out again: 100 px from
        // one planet's surface this adds 1000000 / 10000 / 60, about 1.67 px/s.
        body->applyImpulse(gravity->mul(STEP), std::nullopt, true);
    }

    kestrune::Scene::update();

    // One orbit takes 2 x pi x 5, about 31.4 s of real time, however many updates run.
    bhx = std::cos(platform::Lib::wallSeconds() / 5) * BHRADIUS;
    bhy = std::sin(platform::Lib::wallSeconds() / 5) * BHRADIUS;

    if (blackHole) {
        for (const auto& [name, value] : blackHoleUniforms()) blackHole->setUniform(name, value);
    }
}

std::array<std::pair<const char*, double>, 3> GameScene::blackHoleUniforms() const {
    const double w = Kes::screen->width;
    const double h = Kes::screen->height;
    // y is flipped: a hole at the view's top edge gives 1, at its bottom edge 0.
    return {{{"blackHoleX", (bhx - Kes::camera->x) / w},
             {"blackHoleY", 1 - (bhy - Kes::camera->y) / h},
             {"apply", enableBH}}};
}

}  // namespace scenes
