/*
 * Keeps a body's motion state in one of two places: its own fields while it is outside any space,
 * Box2D's body while it is inside one. native_ tells which, and the accessors for position,
 * rotation and velocities branch on it; attach copies the fields into Box2D and detach copies them
 * back. The fixtures run parallel to shapes_, index by index, and must stay so. Mass, centre of
 * mass and inertia come from the shapes, so they work in both states.
 */
#include "kestrune/physics/Body.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "kestrune/physics/Box2DBridge.h"
#include "kestrune/physics/Circle.h"
#include "kestrune/physics/Space.h"
#include "kestrune/platform/runtime/Float.h"

namespace physics {

// The isfinite test is needed because a NaN compares false with any limit and would pass the
// second one. A magnitude of exactly MAX_MAGNITUDE is accepted.
double checkedValue(const char* operation, double v) {
    if (!std::isfinite(v) || std::fabs(v) > MAX_MAGNITUDE) {
        throw std::invalid_argument(std::string(operation) +
                                    ": expected a finite value of magnitude at most 1e9, got " +
                                    platform::floatToString(v));
    }
    return v;
}

Vec2 checkedVec(const char* operation, const Vec2& v) {
    checkedValue(operation, v.x);
    checkedValue(operation, v.y);
    return v;
}

namespace {

b2Fixture* createFixture(b2Body& body, const Shape& shape) {
    b2CircleShape circle;
    circle.m_radius = toB2Length(shape.castCircle().get_radius());
    circle.m_p = toB2(shape.get_localCOM());
    const Material& material = *shape.get_material();
    b2FixtureDef def;
    // A local circle is enough: CreateFixture clones the shape. The Shape whose address goes into
    // the user data must outlive the fixture, though.
    def.shape = &circle;
    def.density = static_cast<float>(material.get_density());
    def.friction = static_cast<float>(material.get_dynamicFriction());
    def.restitution = static_cast<float>(material.get_elasticity());
    def.userData.pointer = reinterpret_cast<uintptr_t>(&shape);
    return body.CreateFixture(&def);
}

}  // namespace

Body::Body(BodyType type, Vec2 position) : type_(type), position_(checkedVec("Body.position", position)) {}

// Defined here because destroying native_ needs the complete Native type, which Body.h only
// declares.
Body::~Body() = default;

Space* Body::set_space(Space* space) {
    if (space == space_) return space;
    // Holding self keeps the body alive through the move: the reference the old space drops may be
    // the last one.
    auto self = std::static_pointer_cast<Body>(weak_from_this().lock());
    if (!self) throw std::logic_error("Body.set_space: the body must be owned by a std::shared_ptr");
    if (space_) space_->remove(*this);
    if (space) space->add(self);
    return space;
}

void Body::attach(Space& space) {
    b2BodyDef def;
    def.type = type_ == BodyType::KINEMATIC ? b2_kinematicBody : b2_dynamicBody;
    def.position = toB2(position_);
    def.angle = static_cast<float>(rotation_);
    def.linearVelocity = toB2(velocity_);
    def.angularVelocity = static_cast<float>(angularVel_);
    def.bullet = isBullet_;
    def.fixedRotation = !allowRotation_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2World& world = space.world_->world;
    // The holder stays local until every fixture exists. If one throws, it destroys the Box2D body
    // again and this body still counts as outside any space.
    auto native = std::make_unique<Native>(world, world.CreateBody(&def));
    for (const auto& shape : shapes_) native->fixtures.push_back(createFixture(*native->body, *shape));
    native_ = std::move(native);
    space_ = &space;
}

void Body::detach() {
    if (!native_) return;
    // The getters read from Box2D while native_ is set, so the state must be copied out before the
    // reset.
    position_ = get_position();
    rotation_ = get_rotation();
    velocity_ = get_velocity();
    angularVel_ = get_angularVel();
    native_.reset();
    space_ = nullptr;
    arbiters_.clear();
}

void Body::shapeAdded(Shape& shape) {
    if (native_) native_->fixtures.push_back(createFixture(*native_->body, shape));
}

// A fixture holds copies of the shape's values, so a change reaches Box2D only by building a new
// one. It takes the old one's index, which keeps both lists parallel.
void Body::shapeChanged(Shape& shape) {
    if (!native_) return;
    for (size_t i = 0; i < native_->fixtures.size(); ++i) {
        if (shapes_.shapes_[i].get() == &shape) {
            native_->body->DestroyFixture(native_->fixtures[i]);
            native_->fixtures[i] = createFixture(*native_->body, shape);
            return;
        }
    }
}

Vec2 Body::get_position() const { return native_ ? fromB2(native_->body->GetPosition()) : position_; }

Vec2 Body::set_position(Vec2 position) {
    checkedVec("Body.set_position", position);
    if (native_) {
        // A jump to the new place, not a motion: the velocity stays as it was, and the current
        // angle is passed along to keep it.
        native_->body->SetTransform(toB2(position), native_->body->GetAngle());
    } else {
        position_ = position;
    }
    return position;
}

Vec2 Body::get_velocity() const { return native_ ? fromB2(native_->body->GetLinearVelocity()) : velocity_; }

Vec2 Body::set_velocity(Vec2 velocity) {
    checkedVec("Body.set_velocity", velocity);
    if (native_) {
        native_->body->SetLinearVelocity(toB2(velocity));
    } else {
        velocity_ = velocity;
    }
    return velocity;
}

double Body::get_rotation() const { return native_ ? native_->body->GetAngle() : rotation_; }

double Body::set_rotation(double rotation) {
    checkedValue("Body.set_rotation", rotation);
    if (native_) {
        native_->body->SetTransform(native_->body->GetPosition(), static_cast<float>(rotation));
    } else {
        rotation_ = rotation;
    }
    return rotation;
}

double Body::get_angularVel() const { return native_ ? native_->body->GetAngularVelocity() : angularVel_; }

// Returns the value asked for even where 0 is stored: 3 on a dynamic body that may not rotate
// returns 3, while get_angularVel then gives 0.
double Body::set_angularVel(double angularVel) {
    checkedValue("Body.set_angularVel", angularVel);
    // Box2D keeps integrating a spin given to a fixed-rotation body; such a body must not turn.
    double w = type_ == BodyType::DYNAMIC && !allowRotation_ ? 0.0 : angularVel;
    if (native_) {
        native_->body->SetAngularVelocity(static_cast<float>(w));
    } else {
        angularVel_ = w;
    }
    return angularVel;
}

bool Body::set_isBullet(bool isBullet) {
    isBullet_ = isBullet;
    if (native_) native_->body->SetBullet(isBullet);
    return isBullet;
}

bool Body::set_allowRotation(bool allowRotation) {
    if (allowRotation == allowRotation_) return allowRotation;
    allowRotation_ = allowRotation;
    if (native_) native_->body->SetFixedRotation(!allowRotation);
    // Outside a space nothing else would clear a spin the body already has.
    if (!allowRotation && type_ == BodyType::DYNAMIC) set_angularVel(0);
    return allowRotation;
}

// Summed from the shapes because Box2D reports a mass of 0 for a kinematic body.
double Body::get_mass() const {
    double mass = 0;
    for (const auto& shape : shapes_) mass += shape->get_mass();
    return mass;
}

// The mean of the shapes' centres weighted by mass: masses 1 at x = 0 and 3 at x = 8 give 24 / 4 =
// 6.
Vec2 Body::get_localCOM() const {
    double mass = get_mass();
    if (mass <= 0) return {};
    Vec2 sum;
    for (const auto& shape : shapes_) sum.addeq(shape->get_localCOM().mul(shape->get_mass()));
    return sum.mul(1.0 / mass);
}

Vec2 Body::get_worldCOM() const { return localPointToWorld(get_localCOM()); }

// Rotates, then shifts: with the body at (100, 0) turned by pi / 2, local (10, 0) becomes (100,
// 10).
Vec2 Body::localPointToWorld(const Vec2& local) const {
    double a = get_rotation();
    double c = std::cos(a), s = std::sin(a);
    Vec2 p = get_position();
    return {p.x + c * local.x - s * local.y, p.y + s * local.x + c * local.y};
}

// About the centre of mass: each disc's own m r^2 / 2 plus m times its squared offset. Two discs
// of mass 1 and radius 2 at x = -3 and 3 give 2 x (2 + 9) = 22.
double Body::inertia() const {
    Vec2 com = get_localCOM();
    double inertia = 0;
    for (const auto& shape : shapes_) {
        double r = shape->castCircle().get_radius();
        Vec2 offset = shape->get_localCOM().sub(com);
        inertia += shape->get_mass() * (0.5 * r * r + offset.dot(offset));
    }
    return inertia;
}

// All checks come before the first change, so a throw leaves the body as it was. Bad arguments
// throw even for a kinematic body.
void Body::applyImpulse(const Vec2& impulse, std::optional<Vec2> pos, bool sleepable) {
    // Only finite here: a heavy body takes large impulses; the velocity they give is what is bounded.
    if (!std::isfinite(impulse.x) || !std::isfinite(impulse.y)) checkedVec("Body.applyImpulse", impulse);
    if (pos) checkedVec("Body.applyImpulse", *pos);
    if (type_ != BodyType::DYNAMIC) return;
    double mass = get_mass();
    if (!(mass > 0)) throw std::logic_error("Body.applyImpulse: the body has no shapes, so no mass");
    // Inside a space this result serves only as a check, since Box2D gets the impulse and does its
    // own sum; outside, it becomes the new velocity.
    Vec2 velocity =
        checkedVec("Body.applyImpulse (resulting velocity)", get_velocity().add(impulse.mul(1.0 / mass)));
    double spin = 0;
    if (pos && allowRotation_) {
        Vec2 arm = pos->sub(get_worldCOM());
        // The cross product of arm and impulse over the inertia: arm (10, 0) with impulse (0, 5)
        // gives 50 / inertia, clockwise on screen.
        spin = (arm.x * impulse.y - arm.y * impulse.x) / inertia();
        checkedValue("Body.applyImpulse (resulting spin)", get_angularVel() + spin);
    }
    if (native_) {
        b2Vec2 j(static_cast<float>(toNewtonSeconds(impulse.x)),
                 static_cast<float>(toNewtonSeconds(impulse.y)));
        if (pos) {
            native_->body->ApplyLinearImpulse(j, toB2(*pos), !sleepable);
        } else {
            native_->body->ApplyLinearImpulseToCenter(j, !sleepable);
        }
    } else {
        velocity_ = velocity;
        angularVel_ += spin;
    }
}

}  // namespace physics
