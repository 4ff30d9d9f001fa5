#include <emscripten.h>

#include "platform/os/Native.h"

namespace platform::os {

// The page shows the message over the game (web/shell.html, Module.showFatalError); a page
// without that function has only its console, which standard error already reached.
void showErrorBox(const std::string& message) {
    // clang-format off
    EM_ASM({
        if (typeof Module.showFatalError === "function") Module.showFatalError(UTF8ToString($0));
    }, message.c_str());
    // clang-format on
}

}  // namespace platform::os
