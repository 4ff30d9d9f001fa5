#pragma once
// Owner of a list of tweens, advanced once per frame. Base of Scene and Entity; Kes.tweener is
// the global one.
#include <memory>

#include "platform/runtime/Object.h"

namespace kestrune {

class Tween;

class Tweener : public platform::Object {
public:
    Tweener() = default;
    ~Tweener() override = default;

    bool active = true;
    bool autoClear = false;

    virtual void update() {}
    virtual bool get_hasTween() const { return false; }
    virtual void updateTweens() {}
    virtual void clearTweens() {}
};

}  // namespace kestrune
