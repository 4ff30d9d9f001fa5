#pragma once
// The world container: entities, layers and the camera of one scene.
#include <memory>

#include "engine/Tweener.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"

namespace kestrune {

class Scene : public Tweener {
public:
    Scene();
    ~Scene() override = default;

    bool visible = true;
    std::shared_ptr<platform::Point> camera;
    std::shared_ptr<platform::Sprite> sprite;

    virtual void begin() {}
    virtual void end() {}
    virtual void focusGained() {}
    virtual void focusLost() {}
    void update() override {}
    virtual void render() {}
    // Applies the queued removals, then (when shouldAdd) additions, then recycling.
    virtual void updateLists(bool shouldAdd = true) { (void)shouldAdd; }
};

}  // namespace kestrune
