#include "kestrune/platform/os/System.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::os {

// A program started from a terminal already has it on its standard streams.
void attachConsole() {}

void tuneAllocator() {
    // Large blocks (window-sized buffers, ours and the GL driver's) come from the system and go
    // back to it when freed. Left alone, the allocator raises this threshold to the largest block
    // freed so far, and from then on the heap holds on to every size the window has had.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

uint32_t processId() { return static_cast<uint32_t>(getpid()); }

double allocatedBytes() {
    struct mallinfo2 mi = mallinfo2();
    return double(mi.uordblks + mi.hblkhd);
}

double modificationTimeMs(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return 0;
    return double(st.st_mtim.tv_sec) * 1000.0 + double(st.st_mtim.tv_nsec / 1000000);
}

}  // namespace platform::os
