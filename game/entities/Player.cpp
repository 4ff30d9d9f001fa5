/*
 * Turns the contacts of the last physics step into control of the player. update asks
 * touchedPlanet for a planet, and only while it gets one does the sprite turn, do the keys act and
 * does the jump countdown run. Walking shifts the body's position, jumping changes its velocity;
 * the entity's coordinates are copied from the body afterwards, so they include the walk.
 */
#include "game/entities/Player.h"

#include <numbers>

#include "game/entities/Planet.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/engine/utils/Key.h"
#include "kestrune/physics/Circle.h"
#include "kestrune/platform/runtime/Trace.h"

using kestrune::utils::Input;
using kestrune::utils::Key;

namespace entities {

Player::Player()
    : body(std::make_shared<physics::Body>(physics::BodyType::DYNAMIC)),
      shape(std::make_shared<physics::Circle>(RADIUS)) {
    shape->set_material(physics::Material::steel());
    body->get_shapes().add(shape);
    img = std::make_shared<kestrune::graphics::Image>("graphics/player.png");
    img->centerOrigin();
    // The scene pulls only on bodies with a "gravity" entry; without it the player would float.
    body->get_userData().set("type", "player").set("gravity", physics::Vec2()).set("onGround", false);
    set_graphic(img);
    body->set_isBullet(true);
    jumpTimer = 0;
    body->set_allowRotation(false);
}

Planet* Player::touchedPlanet() const {
    for (const physics::Arbiter& arbiter : body->get_arbiters()) {
        if (!arbiter.isCollisionArbiter()) continue;
        // Either side of the contact may be the planet; the player's own body fails the type test.
        for (physics::Body* other : {arbiter.get_body1(), arbiter.get_body2()}) {
            if (other->get_userData().getString("type") == "planet") {
                return other->get_userData().getObject<Planet>("planet");
            }
        }
    }
    return nullptr;
}

void Player::update() {
    physics::UserData& data = body->get_userData();
    Planet* planet = touchedPlanet();
    data.set("onGround", planet != nullptr);

    if (planet) {
        const physics::Vec2 gravity = planet->computeGravity(*body);
        data.set("gravity", gravity);
        // At angle 0 the picture's left side faces the planet.
        img->angle = gravity.get_angle() * (-180 / std::numbers::pi) + 180;

        const physics::Vec2 dir = gravity.unit().perp();  // the surface tangent
        if (Input::check(Key::Q)) body->set_position(body->get_position().add(dir.mul(WALK_STEP)));
        if (Input::check(Key::D)) body->set_position(body->get_position().add(dir.mul(-WALK_STEP)));

        // After a jump, four grounded updates count 4 down to 0 and the fifth can jump again;
        // airborne updates leave the timer alone.
        if (jumpTimer != 0) {
            --jumpTimer;
        } else if (Input::check(Key::SPACE)) {
            physics::Vec2 j = planet->computeGravity(*body);
            // 88 is the line that the jump's trace reports as its position, whatever line this is.
            platform::trace(j.toString(), platform::PosInfos{"Player", 88, "entities.Player", "update"});
            // JUMP is negative, so the impulse points away from the planet. With the centre 10 px
            // from the surface the pull is mass x 10000, which gives 525 px/s whatever the mass.
            j.muleq(JUMP);
            body->applyImpulse(j);
            jumpTimer = JUMP_COOLDOWN;
        }
    }

    const physics::Vec2 position = body->get_position();
    set_x(position.x);
    set_y(position.y);
    kestrune::Entity::update();
}

}  // namespace entities
