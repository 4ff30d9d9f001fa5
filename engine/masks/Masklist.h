#pragma once
// Several masks as one: collides when any member collides, hands its parent on to its members,
// and keeps the union of the members' boxes as its own box, which it writes into the parent's
// hitbox. Owns its members (shared); each member's list field points back here while it is one.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "kestrune/engine/masks/Hitbox.h"

namespace kestrune::masks {

class Masklist : public Hitbox {
public:
    static constexpr const char* CLASS_NAME = "com.kestrune.masks.Masklist";

    Masklist() = default;
    Masklist(std::initializer_list<std::shared_ptr<Mask>> masks);
    ~Masklist() override;

    Entity* set_parent(Entity* value) override;
    bool collide(Mask& mask) override;
    bool collideMasklist(Mask& other) override;
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;
    // The union of the members' boxes, relative to the parent's position.
    void update() override;
    int32_t get_count() const override { return _count; }

    // Only box-based masks can be members ("Invalid Cast" otherwise, before anything changes);
    // a mask that is in another list leaves it first; a list cannot hold itself or a list that
    // holds it (std::invalid_argument), nor null.
    virtual std::shared_ptr<Mask> add(std::shared_ptr<Mask> mask);
    // Not a member: nothing. The mask loses its list and its parent. Taken by value: the caller
    // may pass an element of masks(), which the removal replaces.
    virtual std::shared_ptr<Mask> remove(std::shared_ptr<Mask> mask);
    // The index is taken modulo the count keeping its sign; the member there leaves (keeping its
    // parent) and the others stay in reverse order.
    virtual void removeAt(int32_t index = 0);
    virtual void removeAll();
    // Null for an empty list and for an index whose remainder is negative.
    virtual std::shared_ptr<Mask> getMask(int32_t index = 0) const;

    const std::vector<std::shared_ptr<Mask>>& masks() const { return _masks; }

private:
    std::vector<std::shared_ptr<Mask>> _masks;
    std::vector<std::shared_ptr<Mask>> _temp;
    int32_t _count = 0;
};

}  // namespace kestrune::masks
