#pragma once
// The debug console overlay.
#include "platform/runtime/Object.h"

namespace kestrune::debug {

class Console : public platform::Object {
public:
    Console() = default;
    virtual void update() {}
};

}  // namespace kestrune::debug
