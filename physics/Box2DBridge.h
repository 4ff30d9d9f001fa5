#pragma once
// For the layer's own sources only: the checks every value passes before it reaches Box2D, the
// conversions to and from Box2D's metres and floats (on top of Units.h), and the holders that
// own the Box2D objects.
#include <box2d/box2d.h>

#include <vector>

#include "kestrune/physics/Body.h"
#include "kestrune/physics/Space.h"
#include "kestrune/physics/Units.h"
#include "kestrune/physics/Vec2.h"

namespace physics {

// std::invalid_argument naming the operation unless the value is finite and within
// MAX_MAGNITUDE.
double checkedValue(const char* operation, double v);
Vec2 checkedVec(const char* operation, const Vec2& v);

inline float toB2Length(double px) { return static_cast<float>(toMetres(px)); }
inline b2Vec2 toB2(const Vec2& px) { return {toB2Length(px.x), toB2Length(px.y)}; }
inline Vec2 fromB2(const b2Vec2& metres) { return {toPixels(metres.x), toPixels(metres.y)}; }

// A contact bounces with the elasticity of the less elastic of its two materials: an inelastic
// surface (a planet) takes the bounce out of anything that lands on it or rests on it. Box2D's
// own rule, the larger of the two, made a steel ball hop on such a surface in every step in which
// a strong pull pressed it down faster than Box2D's bounce threshold.
class ContactMixing : public b2ContactListener {
public:
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        contact->SetRestitution(
            b2Min(contact->GetFixtureA()->GetRestitution(), contact->GetFixtureB()->GetRestitution()));
    }
};

struct Space::World {
    World() { world.SetContactListener(&mixing); }

    ContactMixing mixing;
    b2World world{b2Vec2(0.0f, 0.0f)};
};

// Destroying the holder destroys the Box2D body with its fixtures and contacts.
struct Body::Native {
    Native(b2World& w, b2Body* b) : world(w), body(b) {}
    ~Native() { world.DestroyBody(body); }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    b2World& world;
    b2Body* body;
    std::vector<b2Fixture*> fixtures;  // one per shape, in the shapes' order
};

}  // namespace physics
