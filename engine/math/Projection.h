#pragma once
// The closed interval [min, max] that a shape covers on an axis; the masks' project fills it
// and separating-axis tests compare two of them.
#include <string>

#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/runtime/Object.h"

namespace kestrune::math {

class Projection : public platform::Object {
public:
    double max = 0;
    double min = 0;

    // Touching intervals overlap.
    virtual bool overlaps(const Projection& other) const { return !(min > other.max || other.min > max); }
    // max - other.min when this interval reaches further up, else other.max - min. Not the
    // length of the common part; kept as the masks define it.
    virtual double getOverlap(const Projection& other) const {
        return max > other.max ? max - other.min : other.max - min;
    }
    // "[ min, max ]".
    virtual std::string toString() const;

    // Sets this to the interval that the box [x0, x1] x [y0, y1] covers on axis.
    void setToBox(const platform::Point& axis, double x0, double y0, double x1, double y1);
};

}  // namespace kestrune::math
