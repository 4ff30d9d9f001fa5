#include "kestrune/platform/os/Native.h"

namespace platform::os {

// emscripten's GL library exports every WebGL-backed entry point.
void loadGLEntryPoints(GLLookup) {}

}  // namespace platform::os
