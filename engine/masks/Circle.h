#pragma once
// A disc of whole-pixel radius. The inherited offset holds the centre's offset from the parent
// and the inherited size the diameter; like every box mask it writes its bounding square into
// its parent's hitbox. The parent is borrowed.
#include <cstdint>

#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/engine/masks/MaskMath.h"

namespace kestrune::masks {

class Grid;
class SlopedGrid;

class Circle : public Hitbox {
public:
    static constexpr const char* CLASS_NAME = "com.kestrune.masks.Circle";

    // A negative radius is refused (std::invalid_argument).
    explicit Circle(int32_t radius = 1, int32_t x = 0, int32_t y = 0);

    bool collideMask(Mask& other) override;
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;
    void update() override;
    // [-radius, radius]: the interval relative to the centre.
    void project(const platform::Point& axis, math::Projection& projection) const override;
    bool collideHitbox(Hitbox& other) override;
    // The left and top of the bounding square; writing stores the centre's offset.
    int32_t get_x() const override { return _x - _radius; }
    int32_t get_y() const override { return _y - _radius; }

    // Circles that only touch do not collide.
    virtual bool collideCircle(Circle& other);
    // A box centred at (x1, y1) with the half sizes against a circle of this radius centred at
    // (x2, y2); touching counts.
    virtual bool collideGridTile(double x1, double y1, double halfWidth, double halfHeight, double x2,
                                 double y2) const;
    // Each solid cell answers as a Hitbox over it would, so a cell the circle touches counts; a
    // slope cell answers as the polygon of its solid part would.
    virtual bool collideGrid(Grid& grid);
    virtual bool collideSlopedGrid(SlopedGrid& grid);
    virtual int32_t get_radius() const { return _radius; }
    virtual int32_t set_radius(int32_t value);

    // The centre in world pixels.
    double centerX() const { return left(); }
    double centerY() const { return top(); }

private:
    bool hitsBox(double left, double top, double width, double height) const;
    // The cells of a map that the circle may reach; false when none.
    bool nearbyCells(const detail::CellAxis& ax, const detail::CellAxis& ay, int32_t& c0, int32_t& c1,
                     int32_t& r0, int32_t& r1) const;

    int32_t _radius = 0;
    int64_t _squaredRadius = 0;
};

}  // namespace kestrune::masks
