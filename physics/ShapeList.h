#pragma once
// The shapes of one body, in the order they were added. Part of its Body; adding a shape gives
// it to the body for good.
#include <cstdint>
#include <memory>
#include <vector>

namespace physics {

class Body;
class Shape;

class ShapeList {
public:
    using const_iterator = std::vector<std::shared_ptr<Shape>>::const_iterator;

    ShapeList(const ShapeList&) = delete;
    ShapeList& operator=(const ShapeList&) = delete;

    // std::invalid_argument for a null shape or one that already belongs to a body.
    void add(std::shared_ptr<Shape> shape);

    int32_t get_length() const { return static_cast<int32_t>(shapes_.size()); }
    bool empty() const { return shapes_.empty(); }
    const std::shared_ptr<Shape>& at(int32_t index) const;  // std::out_of_range
    const_iterator begin() const { return shapes_.begin(); }
    const_iterator end() const { return shapes_.end(); }

private:
    friend class Body;
    explicit ShapeList(Body& owner) : owner_(owner) {}

    Body& owner_;
    std::vector<std::shared_ptr<Shape>> shapes_;
};

}  // namespace physics
