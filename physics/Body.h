#pragma once
// A rigid body made of circles. It exists on its own (a body outside any space still has a
// position, shapes and mass, and Geom measures it); joining a Space creates its Box2D body, which
// holds the live state until the body leaves. Bodies are shared: own them with std::shared_ptr,
// the space keeps one reference while the body is in it.
#include <memory>
#include <optional>

#include "kestrune/physics/Arbiter.h"
#include "kestrune/physics/BodyType.h"
#include "kestrune/physics/ShapeList.h"
#include "kestrune/physics/UserData.h"
#include "kestrune/physics/Vec2.h"
#include "kestrune/platform/runtime/Object.h"

namespace physics {

class Space;

class Body : public platform::Object {
public:
    explicit Body(BodyType type = BodyType::DYNAMIC, Vec2 position = {});
    ~Body() override;
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    BodyType get_type() const { return type_; }

    Space* get_space() const { return space_; }
    // Moves the body into the space (nullptr: out of any space), keeping its position, rotation
    // and velocities. std::logic_error unless the body is owned by a std::shared_ptr.
    Space* set_space(Space* space);

    ShapeList& get_shapes() { return shapes_; }
    const ShapeList& get_shapes() const { return shapes_; }

    UserData& get_userData() { return userData_; }
    const UserData& get_userData() const { return userData_; }

    // Every setter below refuses a NaN, an infinity or a magnitude above MAX_MAGNITUDE with
    // std::invalid_argument and leaves the body as it was.
    Vec2 get_position() const;  // px, the body's origin
    Vec2 set_position(Vec2 position);
    Vec2 get_velocity() const;  // px/s
    Vec2 set_velocity(Vec2 velocity);
    double get_rotation() const;  // radians, clockwise on screen
    double set_rotation(double rotation);
    double get_angularVel() const;  // rad/s; stays 0 on a dynamic body that may not rotate
    double set_angularVel(double angularVel);

    bool get_isBullet() const { return isBullet_; }  // continuous collision against fast motion
    bool set_isBullet(bool isBullet);
    bool get_allowRotation() const { return allowRotation_; }
    bool set_allowRotation(bool allowRotation);

    double get_mass() const;    // sum of density x area of the shapes (px^2); 0 without shapes
    Vec2 get_localCOM() const;  // centre of mass in body coordinates; (0, 0) without shapes
    Vec2 get_worldCOM() const;
    Vec2 localPointToWorld(const Vec2& local) const;

    // Adds impulse / mass to the velocity of a dynamic body (kinematic bodies ignore it). At a
    // world point `pos` it also adds spin (when rotation is allowed). Bodies never sleep here, so
    // `sleepable` changes nothing. std::invalid_argument for bad values, std::logic_error for a
    // dynamic body without shapes (no mass).
    void applyImpulse(const Vec2& impulse, std::optional<Vec2> pos = std::nullopt, bool sleepable = false);

    // The touching contacts of the last step, in Box2D's order: a copy, so the space may change
    // while the caller walks it. Empty outside a space and until the first step in one.
    ArbiterList get_arbiters() const { return arbiters_; }

private:
    friend class Space;
    friend class Shape;
    friend class ShapeList;
    struct Native;  // the Box2D body while in a space

    void attach(Space& space);
    void detach();
    void shapeAdded(Shape& shape);
    void shapeChanged(Shape& shape);
    double inertia() const;

    BodyType type_;
    Space* space_ = nullptr;
    std::unique_ptr<Native> native_;
    ShapeList shapes_{*this};
    UserData userData_;
    ArbiterList arbiters_;
    // The state while outside a space; Box2D holds it while inside.
    Vec2 position_;
    Vec2 velocity_;
    double rotation_ = 0;
    double angularVel_ = 0;
    bool isBullet_ = false;
    bool allowRotation_ = true;
};

}  // namespace physics
