#pragma once
// A spinning lump of rock: a kinematic body of one to N discs scattered within a given radius
// of its centre, each drawn by a scaled copy of the planet picture that follows the disc (the
// pictures move with the spin but do not turn). Also the source of gravity: computeGravity is
// its pull on a body. Owns its body and its graphic list; the entity stays at (0, 0), so the
// disc pictures' positions are world positions.
#include <cstdint>
#include <memory>

#include "kestrune/engine/Entity.h"
#include "kestrune/engine/graphics/Graphiclist.h"
#include "kestrune/physics/Body.h"
#include "kestrune/physics/Vec2.h"

namespace entities {

class Planet : public kestrune::Entity {
public:
    static constexpr double maxPlanetImgRad = 200;  // px, the disc shown by the picture at scale 1
    static constexpr double GRAVITY = 1e6;          // pull = mass x GRAVITY / d^2 ...
    static constexpr double RANGE = 400;            // ... for d up to RANGE px, nothing beyond
    static constexpr double MIN_DISTANCE = 1;       // px: nearer (or inside) pulls as hard as here

    // Discs of radius [minRadius, maxRadius) lying wholly within areaRadius of the centre; their
    // number is 1 to maxDiscs, from the general random numbers, everything else from Kes's
    // generator.
    Planet(double areaRadius, double minRadius, double maxRadius, int32_t maxDiscs);

    std::shared_ptr<physics::Body> body;
    std::shared_ptr<kestrune::graphics::Graphiclist> gfx;

    void update() override;

    // This planet's pull on the body (mass x px / s^2) toward the nearest point of its discs,
    // from the distance d between the body's centre and that point. Beyond RANGE it is zero;
    // d is taken as at least MIN_DISTANCE, and a centre inside a disc is pulled toward that
    // disc's centre, so the pull stays finite and never pushes outward.
    virtual physics::Vec2 computeGravity(const physics::Body& pulled) const;
};

}  // namespace entities
