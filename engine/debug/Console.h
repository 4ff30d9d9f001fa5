#pragma once
// The debug console overlay.
#include <string>
#include <vector>

#include "platform/runtime/Object.h"

namespace kestrune::debug {

class Console : public platform::Object {
public:
    Console() = default;
    virtual void update() {}
    // Lines for the log and field names to watch, as Kes::log and Kes::watch hand them over.
    virtual void log(const std::vector<std::string>& data) { (void)data; }
    virtual void watch(const std::vector<std::string>& properties) { (void)properties; }
    // Whether the overlay's sprite shows: a new console's sprite is visible, enabled or not.
    virtual bool get_visible() const { return true; }
};

}  // namespace kestrune::debug
