#pragma once
// One finger on the screen, as Input records it: where it is and began (logical pixels), how
// long it has been held and whether it has ended.
#include <cstdint>

#include "kestrune/engine/Kes.h"

namespace kestrune::utils {

class Touch {
public:
    Touch(double x_, double y_, int32_t id_) : id(id_), x(x_), y(y_), startX(x_), startY(y_) {}
    virtual ~Touch() = default;

    int32_t id;  // the platform's touch point id
    double x;
    double y;
    double startX;
    double startY;
    double time = 0;  // seconds held; 0 in the frame the touch began
    bool released = false;

    // World coordinates.
    virtual double get_sceneX() const { return x + (Kes::camera ? Kes::camera->x : 0); }
    virtual double get_sceneY() const { return y + (Kes::camera ? Kes::camera->y : 0); }
    virtual bool get_pressed() const { return time == 0; }
    virtual void update() { time += Kes::elapsed; }
};

}  // namespace kestrune::utils
