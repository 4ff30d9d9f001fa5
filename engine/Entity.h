#pragma once
// A game object of a scene: position, hitbox, layer, type, graphic and mask.
#include "engine/Tweener.h"

namespace kestrune {

class Entity : public Tweener {
public:
    explicit Entity(double x = 0, double y = 0) : x_(x), y_(y) {}
    ~Entity() override = default;

private:
    double x_;
    double y_;
};

}  // namespace kestrune
