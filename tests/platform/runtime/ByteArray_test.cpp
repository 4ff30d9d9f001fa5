// Reading whole files: a file over the limit is refused without reading it, and files that
// report no size (those of /proc) are still read to their end or up to the limit.
#include "kestrune/platform/runtime/ByteArray.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "kestrune/platform/runtime/DecodeError.h"

namespace {

using platform::ByteArray;

// Bytes this process has read through read(2) so far.
uint64_t bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return 0;
}

TEST(ByteArray, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
    const std::string path = testing::TempDir() + "bytearray_huge";
    {
        // 1 GiB that takes no disk: a sparse file.
        const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(1) << 30), 0);
        ::close(fd);
    }
    struct Case {
        const char* name;
        std::function<void()> read;
    } cases[] = {
        {"an asset over a limit of 1 MiB",
         [&] {
             try {
                 (void)ByteArray::readAsset(path, std::size_t(1) << 20);
                 ADD_FAILURE() << "read";
             } catch (const platform::DecodeError& e) {
                 EXPECT_EQ(e.reason(), "too large");
             }
         }},
        {"a file over the default limit",
         [&] { EXPECT_THROW((void)ByteArray::readFile(path), std::runtime_error); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = bytesRead();
        c.read();
        // Reading /proc/self/io itself counts a few hundred bytes.
        EXPECT_LT(bytesRead() - before, 64u * 1024);
    }
    std::filesystem::remove(path);
}

TEST(ByteArray, AFileThatReportsNoSizeIsReadToItsEndOrToTheLimit) {
    ASSERT_EQ(std::filesystem::file_size("/proc/self/status"), 0u);
    auto whole = ByteArray::readFile("/proc/self/status");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::string(whole->data.begin(), whole->data.begin() + 5), "Name:");

    const uint64_t before = bytesRead();
    EXPECT_THROW((void)ByteArray::readAsset(std::string("/proc/self/status"), 16), platform::DecodeError);
    EXPECT_LT(bytesRead() - before, 16u * 1024);
    auto exact = ByteArray::readAsset(std::string("/proc/self/status"), whole->data.size() + 64);
    ASSERT_NE(exact, nullptr);
    EXPECT_GT(exact->data.size(), 16u);
}

}  // namespace
