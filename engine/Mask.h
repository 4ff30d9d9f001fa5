#pragma once
// Base of the collision shapes. A plain Mask has no shape of its own: it stands for its parent
// entity's hitbox. Two masks are tested by double dispatch: each mask has a table keyed by the
// registered class name of the other mask, whose entries are its own pair functions; collide
// looks in its own table first and in the other mask's second. The parent is a non-owning back
// pointer (the entity owns its mask); a mask without a parent uses Entity::_EMPTY.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kestrune/engine/Entity.h"
#include "kestrune/engine/math/Projection.h"
#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/runtime/Object.h"

namespace kestrune {

// The classes of a pair function bool (Self::*)(Other&).
template <class>
struct PairOf;
template <class S, class O>
struct PairOf<bool (S::*)(O&)> {
    using Self = S;
    using Other = O;
};

class Mask : public platform::Object {
public:
    // The class's registered dotted name, and so its key in other masks' tables; each shape
    // names its own the same way.
    static constexpr const char* CLASS_NAME = "com.kestrune.Mask";

    Mask();
    ~Mask() override = default;

    // The Masklist that holds this mask, set and cleared by the list; not owned. Typed as a
    // mask so that a shape can ask its list to update without knowing the list's class.
    Mask* list = nullptr;

    // A pair function of this mask, called with the other mask (always of the key's class).
    using Check = bool (*)(Mask& self, Mask& other);

    // The parent entity, or null when the mask has none.
    virtual Entity* get_parent() const { return _parent == Entity::_EMPTY.get() ? nullptr : _parent; }
    // Null returns the mask to the placeholder; an entity becomes the parent and update runs.
    virtual Entity* set_parent(Entity* value);

    virtual bool collide(Mask& mask);
    // The two parents' boxes overlap (strictly: touching boxes do not collide).
    virtual bool collideMask(Mask& other);
    // A test against a list is a test of the list's members.
    virtual bool collideMasklist(Mask& other);
    // Draws the outline in screen coordinates; a plain mask draws nothing.
    virtual void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY);
    // Called when the parent, or the shape's size or offset, changes.
    virtual void update() {}
    // Writes into projection the interval the shape covers on axis, relative to the parent's
    // position; a plain mask projects the parent's hitbox.
    virtual void project(const platform::Point& axis, math::Projection& projection) const;
    // The number of member masks of a list of masks; 0 for a single shape.
    virtual int32_t get_count() const { return 0; }

    // This mask's key in other masks' tables: the registered dotted name of its class.
    const std::string& className() const;
    // The entry of this mask's table for key, or null.
    [[nodiscard]] Check find(const std::string& key) const;

protected:
    // Adds or replaces the entry for Other's class (the pair function's parameter class unless
    // given): addCheck<&Circle::collideGrid>() answers a Grid with Circle::collideGrid. The key
    // comes from Other::CLASS_NAME and the casts are made here once, so a pair cannot be filed
    // under the wrong class. Subclass constructors add theirs after the base's.
    template <auto Pair, class Other = typename PairOf<decltype(Pair)>::Other>
    void addCheck() {
        using Self = typename PairOf<decltype(Pair)>::Self;
        using Param = typename PairOf<decltype(Pair)>::Other;
        static_assert(std::is_base_of_v<Param, Other>, "the pair function must take the keyed class");
        setCheck(Other::CLASS_NAME, [](Mask& self, Mask& other) {
            return (static_cast<Self&>(self).*Pair)(static_cast<Param&>(other));
        });
    }

    Entity* _parent;

private:
    void setCheck(std::string key, Check check);

    std::vector<std::pair<std::string, Check>> _check;
    mutable std::string _class;  // filled on first use: a base constructor cannot see the class
};

}  // namespace kestrune
