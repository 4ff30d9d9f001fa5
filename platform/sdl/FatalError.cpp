/*
 * Writes the message to stderr, then also shows an error box unless KESTRUNE_NO_MESSAGEBOX is set,
 * even to nothing.
 */
#include <cstdio>
#include <cstdlib>

#include "kestrune/platform/os/Native.h"
#include "kestrune/platform/sdl/Application.h"

namespace platform {

void showFatalError(const std::string& message) {
    std::fprintf(stderr, "Error: %s\n", message.c_str());
    if (std::getenv("KESTRUNE_NO_MESSAGEBOX")) return;
    os::showErrorBox(message);
}

}  // namespace platform
