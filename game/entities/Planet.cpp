#include "game/entities/Planet.h"

#include <algorithm>
#include <numbers>

#include "game/Global.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/physics/Circle.h"
#include "kestrune/physics/Geom.h"
#include "kestrune/platform/runtime/GeneralRandom.h"

using kestrune::Kes;
using kestrune::graphics::Image;

namespace entities {

Planet::Planet(double areaRadius, double minRadius, double maxRadius, int32_t maxDiscs)
    : body(std::make_shared<physics::Body>(physics::BodyType::KINEMATIC)),
      gfx(std::make_shared<kestrune::graphics::Graphiclist>()) {
    const int32_t count = platform::GeneralRandom::below(maxDiscs) + 1;
    for (int32_t i = 0; i < count; ++i) {
        const double r = Kes::get_random() * (maxRadius - minRadius) + minRadius;
        auto disc = std::make_shared<physics::Circle>(r);
        // One draw after the other: the order is part of the level.
        const double offset = Kes::get_random() * (areaRadius - r);
        const double angle = Kes::get_random() * 2 * std::numbers::pi;
        disc->set_localCOM(physics::Vec2::fromPolar(offset, angle));
        disc->set_material(Global::mat_planet);
        body->get_shapes().add(disc);

        auto img = std::make_shared<Image>("graphics/planet.png");
        img->centerOrigin();
        img->set_scale(r / maxPlanetImgRad);
        disc->get_userData().set("img", std::shared_ptr<platform::Object>(img));
        gfx->add(img);
    }
    body->get_userData().set("gravity", physics::Vec2()).set("type", "planet").set("planet", this);
    set_graphic(gfx);
    body->set_angularVel(Kes::get_random() * std::numbers::pi * 0.25 - std::numbers::pi * 0.125);
}

void Planet::update() {
    for (const auto& shape : body->get_shapes()) {
        if (auto* img = shape->get_userData().getObject<Image>("img")) {
            const physics::Vec2 centre = shape->get_worldCOM();
            img->x = centre.x;
            img->y = centre.y;
        }
    }
    kestrune::Entity::update();
}

physics::Vec2 Planet::computeGravity(const physics::Body& pulled) const {
    // A point-sized probe at the body's centre: the distance to the planet is then the one from
    // that centre to the nearest disc surface.
    physics::Body probe;
    probe.get_shapes().add(std::make_shared<physics::Circle>(0.001));
    probe.set_position(pulled.get_position());
    const physics::ClosestPoints nearest = physics::Geom::closestPoints(probe, *body);
    if (!(nearest.distance <= RANGE)) return {};

    // Along the line of centres toward the nearest disc's centre: outside it this is the way to
    // the nearest surface point, and it stays defined (and inward) on and inside the surface,
    // where the difference of the two closest points vanishes or points out.
    physics::Vec2 v = nearest.normal;
    const double d = std::max(nearest.distance, MIN_DISTANCE);
    v.set_length(pulled.get_mass() * GRAVITY / (d * d));
    return v;
}

}  // namespace entities
