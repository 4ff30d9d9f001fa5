// Sprites of a packer's atlases, trimmed and stored rotated, in a real window: each shows its
// source picture, pixel for pixel, in the box of the source's size at its place.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Process.h"
#include "XClient.h"
#include "kestrune/platform/image/PngCodec.h"

using namespace std::chrono_literals;

namespace {

// Decodes the whole, untrimmed source picture from the source tree, which the test then holds
// against the screen. The file is read into memory first because the decoder takes a pointer and a
// length.
std::shared_ptr<platform::BitmapData> source(const std::string& name) {
    const char* root = std::getenv("KESTRUNE_SOURCE");
    if (!root) throw std::runtime_error("KESTRUNE_SOURCE is not set");
    std::ifstream in(std::string(root) + "/tests/engine/graphics/atlas/files/sources/" + name,
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string b = bytes.str();
    return platform::PngCodec::decode(reinterpret_cast<const unsigned char*>(b.data()), b.size());
}

TEST(PackedAtlasProgram, TrimmedAndRotatedSpritesShowTheirSourcesInTheirBoxes) {
    XClient x;
    Process p(requiredPath("KESTRUNE_PACKED_ATLAS"));
    unsigned long window = 0;
    ASSERT_TRUE(waitUntil([&] { return !p.running() || (window = x.findWindow("Gravelorn", p.pid())) != 0; }))
        << "no window appeared";
    ASSERT_NE(window, 0u) << "the program ended early:\n" << p.err();
    // A window can be up before the sprites are, so pixels are compared only after the program has
    // printed this word.
    ASSERT_TRUE(waitUntil([&] { return p.out().find("shown") != std::string::npos; })) << p.err();

    const struct {
        const char* sprite;
        int x, y;
        bool flipped;
    } shown[] = {{"post.png", 100, 100, false},
                 {"post.png", 200, 100, false},
                 {"post.png", 300, 100, true},
                 {"wide.png", 100, 200, false}};
    for (const auto& s : shown) {
        SCOPED_TRACE(std::string(s.sprite) + " at " + std::to_string(s.x));
        auto picture = source(s.sprite);
        const int w = picture->get_width(), h = picture->get_height();
        int differing = 0;
        // The box and one pixel around it, where only the screen's colour may show.
        for (int v = -1; v <= h; ++v) {
            for (int u = -1; u <= w; ++u) {
                const bool inside = u >= 0 && v >= 0 && u < w && v < h;
                // A flipped sprite is read from the far column: with w 10, u 0 takes source column
                // 9. Outside the box the 0 has no alpha, so the next line expects the background
                // there.
                const uint32_t argb = inside ? picture->getPixel32(s.flipped ? w - 1 - u : u, v) : 0;
                // Any alpha above 0 expects the source colour unblended, so the comparison suits
                // pixels that are either opaque or fully transparent.
                const uint32_t want = (argb >> 24) ? (argb & 0xFFFFFF) : 0x102030;
                // An unreadable pixel becomes a value with its top byte set, which no expected
                // 24-bit colour can equal, so it counts as differing.
                const uint32_t got = x.pixel(window, s.x + u, s.y + v).value_or(0xFFFFFFFF);
                if (got == want) continue;
                // Only the first four differences of a sprite are printed; the rest are still
                // counted.
                if (differing < 4)
                    ADD_FAILURE() << u << "," << v << std::hex << ": want " << want << ", got " << got;
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
    }

    x.requestClose(window);
    auto status = p.waitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "the program did not end when its window was closed";
    EXPECT_EQ(*status, 0) << p.err();
}

}  // namespace
