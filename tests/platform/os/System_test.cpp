// The operating system's answers behind platform/os/System.h, on the system the tests run on.
#include "kestrune/platform/os/System.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(System, ModificationTimeIsTheFilesInMillisecondsSinceTheEpochAndZeroWithoutAFile) {
    const fs::path file =
        fs::temp_directory_path() / ("kes-mtime-" + std::to_string(platform::os::processId()));
    std::ofstream(file) << "x";
    // 2021-03-04 05:06:07 UTC, and the first day after the epoch: whole seconds, set through the
    // C library's utime, which every system here has (not every C++ library converts to its
    // file clock).
    for (const long long ms : {1614834367000LL, 86400000LL}) {
        SCOPED_TRACE(ms);
        utimbuf times{};
        times.actime = times.modtime = static_cast<time_t>(ms / 1000);
        ASSERT_EQ(utime(file.string().c_str(), &times), 0);
        EXPECT_EQ(static_cast<long long>(platform::os::modificationTimeMs(file.string())), ms);
    }
    fs::remove(file);
    EXPECT_EQ(platform::os::modificationTimeMs(file.string()), 0);
    EXPECT_EQ(platform::os::modificationTimeMs(""), 0);
}

TEST(System, TheMemoryFigureGrowsWithWhatTheProgramHolds) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The figure is the C library's heap (mallinfo2 on Linux); the address and thread
    // sanitizers allocate from heaps of their own, which the C library does not count.
    GTEST_SKIP() << "the sanitizer's heap is not the C library's";
#endif
    const double before = platform::os::allocatedBytes();
    EXPECT_GT(before, 0);
    constexpr std::size_t size = 64u << 20;
    auto block = std::make_unique<char[]>(size);
    std::memset(block.get(), 1, size);  // committed, not only reserved
    // The block is never read: without this the compiler may drop the stores, or the block.
    asm volatile("" : : "r"(block.get()) : "memory");
    EXPECT_GE(platform::os::allocatedBytes() - before, double(size) * 0.9);
}

}  // namespace
