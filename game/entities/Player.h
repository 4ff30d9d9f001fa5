#pragma once
// The entity the user steers: a small round dynamic body with a sprite. While it touches a
// planet it turns the sprite so that its left side faces the planet, walks along the surface on
// Q and D and jumps away on SPACE; gravity itself comes from the scene. Every update the entity
// takes the body's position. Owns its body (put into the scene's space by the scene) and image.
#include <cstdint>
#include <memory>

#include "kestrune/engine/Entity.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/physics/Body.h"
#include "kestrune/physics/Shape.h"

namespace entities {

class Planet;

class Player : public kestrune::Entity {
public:
    static constexpr double RADIUS = 10;         // px
    static constexpr double WALK_STEP = 2;       // px along the surface per grounded update
    static constexpr double JUMP = -0.0525;      // jump impulse per unit of the planet's pull
    static constexpr int32_t JUMP_COOLDOWN = 4;  // grounded updates before SPACE counts again

    Player();

    int32_t jumpTimer = 0;
    std::shared_ptr<physics::Body> body;
    std::shared_ptr<physics::Shape> shape;
    std::shared_ptr<kestrune::graphics::Image> img;

    void update() override;

private:
    // The planet of the first touching contact of the last physics step, or null.
    Planet* touchedPlanet() const;
};

}  // namespace entities
