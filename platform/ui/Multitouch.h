#pragma once
// Whether the device reports touches, and how they are to be delivered. The application sets
// supportsTouchEvents from the touch devices it finds.
namespace platform {

enum class MultitouchInputMode { NONE, GESTURE, TOUCH_POINT };

class Multitouch {
public:
    static inline bool supportsTouchEvents = false;
    static inline MultitouchInputMode inputMode = MultitouchInputMode::NONE;
};

}  // namespace platform
