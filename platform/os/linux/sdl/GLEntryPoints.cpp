#include "kestrune/platform/os/Native.h"

namespace platform::os {

// The program links the system's GLESv2 library, which exports every entry point.
void loadGLEntryPoints(GLLookup) {}

}  // namespace platform::os
