#pragma once
// The folder that holds the running program, on every system SDL runs on.
#include <string>

namespace platform {

// The absolute folder of the executable, with a trailing separator; empty when the system does
// not tell.
std::string executableFolder();

}  // namespace platform
