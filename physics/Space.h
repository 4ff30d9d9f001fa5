#pragma once
// The physics world: owns the Box2D world and keeps a reference to every body in it. Bodies
// still in the space when it goes are taken out first, with their state, and stay usable.
#include <cstdint>
#include <memory>
#include <vector>

#include "kestrune/physics/Vec2.h"

namespace physics {

class Body;

using BodyList = std::vector<std::shared_ptr<Body>>;

class Space {
public:
    explicit Space(Vec2 gravity = {});  // px/s^2
    ~Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    // Advances every body by deltaTime seconds and copies the touching contacts out into each
    // body's arbiters. std::invalid_argument for a step that is not finite and > 0 (or above
    // MAX_MAGNITUDE) or a negative iteration count; the world is then left untouched.
    void step(double deltaTime, int32_t velocityIterations = 10, int32_t positionIterations = 10);

    // The bodies in the order they joined, as a copy: bodies may leave while the caller walks it.
    BodyList get_bodies() const { return bodies_; }

    Vec2 get_gravity() const;
    Vec2 set_gravity(Vec2 gravity);

private:
    friend class Body;
    struct World;

    void add(const std::shared_ptr<Body>& body);
    void remove(Body& body);

    std::unique_ptr<World> world_;
    BodyList bodies_;
};

}  // namespace physics
