#include "kestrune/physics/Space.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "kestrune/physics/Body.h"
#include "kestrune/physics/Box2DBridge.h"

namespace physics {

namespace {

// Whether the contact's shapes touch at the given transforms, or are apart by no more than
// Box2D's linear slop; if so, the normal (from A toward B) and the contact point, in metres.
bool touchingAtEnd(b2Contact& contact, const b2Transform& xfA, const b2Transform& xfB, b2Vec2& normal,
                   b2Vec2& point) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    b2Manifold now;
    contact.Evaluate(&now, xfA, xfB);
    if (now.pointCount > 0) {
        b2WorldManifold manifold;
        manifold.Initialize(&now, xfA, fa->GetShape()->m_radius, xfB, fb->GetShape()->m_radius);
        point.SetZero();
        for (int i = 0; i < now.pointCount; ++i) {
            point += (1.0f / static_cast<float>(now.pointCount)) * manifold.points[i];
        }
        normal = manifold.normal;
        return true;
    }
    b2DistanceInput input;
    input.proxyA.Set(fa->GetShape(), contact.GetChildIndexA());
    input.proxyB.Set(fb->GetShape(), contact.GetChildIndexB());
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    if (output.distance > b2_linearSlop) return false;
    normal = output.pointB - output.pointA;
    if (normal.Normalize() < b2_epsilon) {
        // Apart by less than float can tell: the normal of the contact that the step solved.
        b2WorldManifold solved;
        contact.GetWorldManifold(&solved);
        normal = solved.normal;
    }
    point = 0.5f * (output.pointA + output.pointB);
    return true;
}

}  // namespace

Space::Space(Vec2 gravity) : world_(std::make_unique<World>()) {
    set_gravity(gravity);
    // A sleeping body would drop the impulses given without waking it and keep stale contacts
    // while it is moved by hand; the worlds here are small enough to keep everything awake.
    world_->world.SetAllowSleeping(false);
}

Space::~Space() {
    for (const auto& body : bodies_) body->detach();
}

void Space::step(double deltaTime, int32_t velocityIterations, int32_t positionIterations) {
    if (!(deltaTime > 0) || deltaTime > MAX_MAGNITUDE) {
        throw std::invalid_argument("Space.step: the time step must be finite and > 0");
    }
    if (velocityIterations < 0 || positionIterations < 0) {
        throw std::invalid_argument("Space.step: the iteration counts must not be negative");
    }
    world_->world.Step(static_cast<float>(deltaTime), velocityIterations, positionIterations);

    // Box2D finds its contacts before the step moves the bodies, so a body that the step carried
    // off a surface (a jump) would still report that surface. The arbiters are the contacts that
    // the step resolved and that still touch at the positions it ended with, within Box2D's
    // linear slop: the solver leaves resting bodies at about that overlap, and in float a body
    // at rest on a moving (spinning) surface ends many steps a hair apart from it, which is no
    // separation that Box2D itself acts on.
    for (const auto& body : bodies_) body->arbiters_.clear();
    for (b2Contact* contact = world_->world.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue;
        const b2Transform& xfA = fa->GetBody()->GetTransform();
        const b2Transform& xfB = fb->GetBody()->GetTransform();
        b2Vec2 normal, point;
        if (!touchingAtEnd(*contact, xfA, xfB, normal, point)) continue;
        auto* bodyA = reinterpret_cast<Body*>(fa->GetBody()->GetUserData().pointer);
        auto* bodyB = reinterpret_cast<Body*>(fb->GetBody()->GetUserData().pointer);
        auto* shapeA = reinterpret_cast<Shape*>(fa->GetUserData().pointer);
        auto* shapeB = reinterpret_cast<Shape*>(fb->GetUserData().pointer);
        Arbiter arbiter(bodyA, bodyB, shapeA, shapeB, {normal.x, normal.y}, fromB2(point));
        bodyA->arbiters_.push_back(arbiter);
        bodyB->arbiters_.push_back(arbiter);
    }
}

Vec2 Space::get_gravity() const { return fromB2(world_->world.GetGravity()); }

Vec2 Space::set_gravity(Vec2 gravity) {
    checkedVec("Space.set_gravity", gravity);
    world_->world.SetGravity(toB2(gravity));
    return gravity;
}

void Space::add(const std::shared_ptr<Body>& body) {
    body->attach(*this);
    bodies_.push_back(body);
}

void Space::remove(Body& body) {
    body.detach();
    for (const auto& other : bodies_) {
        std::erase_if(other->arbiters_,
                      [&](const Arbiter& a) { return a.get_body1() == &body || a.get_body2() == &body; });
    }
    // Last: this may drop the last reference but one (the caller keeps the body alive).
    std::erase_if(bodies_, [&](const std::shared_ptr<Body>& b) { return b.get() == &body; });
}

}  // namespace physics
