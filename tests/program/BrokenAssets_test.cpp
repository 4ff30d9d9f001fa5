// The real game with a broken picture beside it: start-up ends with the decoder's reason for
// that file, not with "not found".
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Each case gets a fresh copy of the game's whole directory, breaks bg1.png there and runs the
// copied program, so the real files stay intact and one case's damage cannot reach the next.
TEST(BrokenAssets, APictureThatDoesNotDecodeEndsStartUpWithItsNameAndTheReason) {
    const fs::path game = requiredPath("KESTRUNE_GAME");
    // The process id keeps runs going on at the same time out of each other's copy.
    const fs::path copy = fs::temp_directory_path() / ("kes-broken-" + std::to_string(getpid()));
    const std::pair<std::function<void(const fs::path&)>, std::string> cases[] = {
        {[](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }, "truncated data"},
        {[](const fs::path& p) {
             // A directory takes the picture's name, so the path still exists but has no picture
             // bytes to decode.
             fs::remove(p);
             fs::create_directory(p);
         },
         "is a directory"},
    };
    for (const auto& [breakIt, reason] : cases) {
        SCOPED_TRACE(reason);
        fs::remove_all(copy);
        fs::copy(game.parent_path(), copy, fs::copy_options::recursive);
        breakIt(copy / "graphics" / "bg1.png");
        Process p((copy / game.filename()).string(), {{"KESTRUNE_NO_MESSAGEBOX", "1"}});
        auto status = p.waitForExit(30s);
        ASSERT_TRUE(status.has_value()) << "the game kept running";
        EXPECT_EQ(*status, 255);
        EXPECT_NE(
            p.err().find("Error: Image asset could not be decoded: \"graphics/bg1.png\" (" + reason + ")"),
            std::string::npos)
            << p.err();
    }
    fs::remove_all(copy);
}

}  // namespace
