#include <emscripten.h>

#include "kestrune/platform/os/Native.h"

namespace {

// The page shows the message over the game (web/shell.html, Module.showFatalError); a page
// without that function has only its console, which standard error already reached.
// clang-format off
EM_JS(void, kestruneShowFatalError, (const char* message), {
    if (typeof Module.showFatalError === "function") Module.showFatalError(UTF8ToString(message));
});
// clang-format on

}  // namespace

namespace platform::os {

void showErrorBox(const std::string& message) { kestruneShowFatalError(message.c_str()); }

}  // namespace platform::os
