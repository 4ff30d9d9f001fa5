#include "kestrune/platform/os/System.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::os {

// The page's console receives standard output and error already.
void attachConsole() {}

// The heap is one growing block of WebAssembly memory that is never given back: nothing to tune.
void tuneAllocator() {}

// A page is no process; emscripten gives every program the same id.
uint32_t processId() { return static_cast<uint32_t>(getpid()); }

// The allocator's own count (emscripten's C library has mallinfo, not mallinfo2; the heap is
// below 4 GB, so its int fields hold it).
double allocatedBytes() {
    const struct mallinfo mi = mallinfo();
    return double(static_cast<unsigned>(mi.uordblks)) + double(static_cast<unsigned>(mi.hblkhd));
}

double modificationTimeMs(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return 0;
    return double(st.st_mtim.tv_sec) * 1000.0 + double(st.st_mtim.tv_nsec / 1000000);
}

}  // namespace platform::os
