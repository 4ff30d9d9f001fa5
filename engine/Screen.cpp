#include "engine/Screen.h"

#include "engine/Kes.h"
#include "platform/runtime/Float.h"

namespace kestrune {

Screen::Screen() { init(); }

void Screen::init() {
    set_scaleY(1);
    set_scaleX(1);
    set_scale(1);
}

void Screen::resize() {
    width = Kes::width;
    height = Kes::height;
    needsResize = false;
}

double Screen::set_scaleX(double v) {
    if (scaleX == v) return scaleX;
    scaleX = v;
    fullScaleX = v * scale;
    needsResize = true;
    return scaleX;
}

double Screen::set_scaleY(double v) {
    if (scaleY == v) return scaleY;
    scaleY = v;
    fullScaleY = v * scale;
    needsResize = true;
    return scaleY;
}

double Screen::set_scale(double v) {
    if (scale == v) return scale;
    scale = v;
    fullScaleX = v * scaleX;
    fullScaleY = v * scaleY;
    needsResize = true;
    return scale;
}

int32_t Screen::get_mouseX() const {
    double m = Kes::stage ? Kes::stage->get_mouseX() : 0;
    return platform::toInt((m - x) / fullScaleX);
}

int32_t Screen::get_mouseY() const {
    double m = Kes::stage ? Kes::stage->get_mouseY() : 0;
    return platform::toInt((m - y) / fullScaleY);
}

}  // namespace kestrune
