#pragma once
// An axis-aligned box of whole-pixel size at a whole-pixel offset from its parent entity's
// position; the base of the other mask shapes. When it gets a parent it writes its box into
// the parent's hitbox fields (or, inside a Masklist, leaves that to the list), so the entity's
// box pre-tests and the scene's queries see the same box. The parent is borrowed.
#include <cstdint>

#include "kestrune/engine/Mask.h"

namespace kestrune::masks {

class Hitbox : public Mask {
public:
    static constexpr const char* CLASS_NAME = "com.kestrune.masks.Hitbox";

    explicit Hitbox(int32_t width = 1, int32_t height = 1, int32_t x = 0, int32_t y = 0);

    bool collideMask(Mask& other) override;
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;
    // With a real parent: the parent's origin becomes minus the offset and its size the box's.
    void update() override;
    void project(const platform::Point& axis, math::Projection& projection) const override;

    // The two boxes overlap strictly: boxes that only touch do not collide.
    virtual bool collideHitbox(Hitbox& other);

    // Offset and size. A setter given the current value does nothing; otherwise the list that
    // holds the mask updates, or else the mask itself when it has a parent.
    virtual int32_t get_x() const { return _x; }
    virtual int32_t set_x(int32_t value);
    virtual int32_t get_y() const { return _y; }
    virtual int32_t set_y(int32_t value);
    virtual int32_t get_width() const { return _width; }
    virtual int32_t set_width(int32_t value);
    virtual int32_t get_height() const { return _height; }
    virtual int32_t set_height(int32_t value);

protected:
    // The box in world pixels: the parent's position (by the entity position rule) plus the offset.
    double left() const;
    double top() const;
    // Stores a changed field and tells whoever keeps bounds of it.
    int32_t change(int32_t& field, int32_t value);

    int32_t _width;
    int32_t _height;
    int32_t _x;
    int32_t _y;
};

}  // namespace kestrune::masks
