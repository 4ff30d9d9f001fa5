/*
 * Makes the FIFO through POSIX mkfifo.
 */
#include "support/os/TestSystem.h"

#include <sys/stat.h>

namespace testos {

// False also when the path already exists.
bool makeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

}  // namespace testos
