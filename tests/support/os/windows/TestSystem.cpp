#include "support/os/TestSystem.h"

namespace testos {

// Named pipes live outside the file system (\\.\pipe\), so a folder holds none.
bool makeFifo(const std::string&) { return false; }

}  // namespace testos
