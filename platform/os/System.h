#pragma once
// What differs between operating systems and needs no window: the console, the allocator, the
// process, file times. One implementation per system lives in platform/os/<system>/core/, and the
// build compiles the one for the system it targets. Callers include only this header.
#include <cstdint>
#include <string>

namespace platform::os {

// Connects standard input, output and error to the console the program was started from, where
// the system does not do that itself for a windowed program. Runs first in main.
void attachConsole();

// Allocator settings for a long-running program that resizes window-sized buffers.
void tuneAllocator();

// The running process's id, as the system numbers processes.
uint32_t processId();

// Bytes the program's heap holds for it now (the figure the debug console shows).
double allocatedBytes();

// The file's last modification time in milliseconds since the epoch; 0 when it cannot be read.
double modificationTimeMs(const std::string& path);

}  // namespace platform::os
