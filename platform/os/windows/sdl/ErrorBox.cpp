#include <windows.h>

#include "kestrune/platform/os/Native.h"

namespace platform::os {

// The system's own box, owned by no window, with one OK button; it returns when it is closed.
void showErrorBox(const std::string& message) {
    MessageBoxA(nullptr, message.c_str(), "Error", MB_OK | MB_ICONERROR);
}

}  // namespace platform::os
