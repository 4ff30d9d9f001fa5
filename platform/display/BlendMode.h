#pragma once
// How a display object's or a draw's colours combine with what lies beneath.

namespace platform {

enum class BlendMode {
    NORMAL,
    ADD,
    MULTIPLY,
    SCREEN,
    SUBTRACT,
    DIFFERENCE,
    INVERT,
    ALPHA,
    ERASE,
    LAYER,
    LIGHTEN,
    DARKEN,
    OVERLAY,
    HARDLIGHT
};

}  // namespace platform
