#pragma once
// Statics shared across the game: the material of every planet disc. The value is made by the
// class's static initialiser at start-up, before any scene exists, and every disc shares it.
#include <memory>

#include "kestrune/physics/Material.h"
#include "kestrune/platform/runtime/Object.h"

class Global : public platform::Object {
public:
    // Elasticity 0, dynamic friction 1, static friction 2, density 20, rolling friction 1.
    static std::shared_ptr<const physics::Material> mat_planet;

    static void initStatics();
};
