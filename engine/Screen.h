#pragma once
// The engine's display surface: the logical-to-window transform, the BUFFER-mode double buffer,
// the shake and the mouse in logical pixels.
#include <cstdint>

#include "platform/runtime/Object.h"

namespace kestrune {

class Screen : public platform::Object {
public:
    Screen();

    double scaleX = 1;
    double scaleY = 1;
    double scale = 1;
    double fullScaleX = 1;
    double fullScaleY = 1;
    bool needsResize = false;
    int32_t width = 0;
    int32_t height = 0;
    double x = 0;  // offset of the picture in the window, in window pixels
    double y = 0;

    virtual void init();
    virtual void resize();
    virtual void swap() {}
    virtual void refresh() {}
    virtual void redraw() {}
    virtual void update() {}
    virtual double set_scaleX(double v);
    virtual double set_scaleY(double v);
    virtual double set_scale(double v);
    // The mouse in logical pixels.
    virtual int32_t get_mouseX() const;
    virtual int32_t get_mouseY() const;
};

}  // namespace kestrune
