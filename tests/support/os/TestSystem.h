#pragma once
// What the tests need of the operating system that differs between systems; one source per
// system in tests/support/os/<system>/.
#include <string>

namespace testos {

// Makes a FIFO at path: neither a regular file nor a folder. False where the file system has no
// such kind of file (Windows) or it cannot be made.
bool makeFifo(const std::string& path);

}  // namespace testos
