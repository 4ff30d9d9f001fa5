#pragma once
// A convex polygon given by its vertices relative to the polygon's position, which can be turned
// about an origin point. Collides with boxes and other polygons by separating axes (touching
// shapes collide), with circles by a point-in-polygon and edge-distance test, and with grids by
// testing the solid cells under it as boxes. Keeps its whole-pixel bounds in minX .. maxY and
// writes its bounding box into its parent's hitbox. The vertices are its own copy.
#include <cstdint>
#include <memory>
#include <vector>

#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/platform/geom/Point.h"

namespace kestrune::masks {

class Circle;
class Grid;

class Polygon : public Hitbox {
public:
    static constexpr const char* CLASS_NAME = "com.kestrune.masks.Polygon";

    using Points = std::vector<platform::Point>;

    static constexpr double EPSILON = 1e-9;

    // Fewer than 3 points throw "The polygon needs at least 3 sides."; points that are not
    // numbers, or that all lie on one line, are refused (std::invalid_argument).
    explicit Polygon(Points points, const platform::Point* origin = nullptr);

    static std::shared_ptr<Polygon> createPolygon(int32_t sides = 3, double radius = 100, double angle = 0);
    // Consecutive (x, y) pairs; a missing last y counts as 0.
    static std::shared_ptr<Polygon> createFromArray(const std::vector<double>& points);

    platform::Point origin;  // rotation pivot, relative to the polygon's position
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;

    bool collideMask(Mask& other) override;
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;
    // Recomputes the bounds and writes them into the list or the parent.
    void update() override;
    void project(const platform::Point& axis, math::Projection& projection) const override;
    bool collideHitbox(Hitbox& other) override;

    virtual bool collideGrid(Grid& grid);
    virtual bool collideCircle(Circle& circle);
    virtual bool collidePolygon(Polygon& other);
    virtual double get_angle() const { return _angle; }
    // Degrees, counter-clockwise on screen; an angle that is not a number is refused.
    virtual double set_angle(double value);
    virtual const Points& get_points() const { return _points; }
    // Checked like the constructor's points; the axes and bounds follow at once, with or
    // without a parent.
    virtual const Points& set_points(Points value);
    // Turns the vertices and axes by angle degrees about origin; the bounds are left alone.
    virtual void rotate(double angle);
    virtual void generateAxes();
    virtual void removeDuplicateAxes();
    virtual void updateAxes();

    // A box in world pixels against the polygon by separating axes.
    bool collideBoxAt(double left, double top, double width, double height) const;
    double positionX() const { return left(); }
    double positionY() const { return top(); }
    const Points& axes() const { return _axes; }

private:
    static void check(const Points& points);
    bool separatedBy(const platform::Point& axis, const Mask& other, double offX, double offY) const;

    double _angle = 0;
    Points _points;
    Points _axes;
};

}  // namespace kestrune::masks
