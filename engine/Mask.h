#pragma once
// Base of the collision shapes. A plain Mask has no shape of its own: it stands for its parent
// entity's hitbox. The parent is a non-owning back pointer (the entity owns its mask); a mask
// without a parent uses the shared placeholder Entity::_EMPTY.
#include "engine/Entity.h"
#include "platform/runtime/Object.h"

namespace kestrune {

class Mask : public platform::Object {
public:
    Mask() : _parent(Entity::_EMPTY.get()) {}
    ~Mask() override = default;

    // The parent entity, or null when the mask has none.
    virtual Entity* get_parent() const { return _parent == Entity::_EMPTY.get() ? nullptr : _parent; }
    // Null returns the mask to the placeholder; an entity becomes the parent and update runs.
    virtual Entity* set_parent(Entity* value) {
        if (!value) {
            _parent = Entity::_EMPTY.get();
            return value;
        }
        _parent = value;
        update();
        return value;
    }

    // Called when the parent, or the shape's size or offset, changes.
    virtual void update() {}

protected:
    Entity* _parent;
};

}  // namespace kestrune
