/*
 * Checks the program's embedded resource table against the asset files in the source tree, whose
 * root comes from the KESTRUNE_SOURCE environment variable. A list of expectations names each
 * resource, its file and what it must decode to. The test registers the table, compares the bytes,
 * then loads the asset through the font, logo class or image route. The registered table is shared
 * state in platform::Resources, so the test puts an empty one in its place when it finishes.
 */
#include "kestrune/app/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kestrune/app/DefaultAssetLibrary.h"
#include "kestrune/app/KestruneLogo.h"
#include "kestrune/platform/app/Resources.h"

namespace {

// The values also choose the route: width 0 means a font, otherwise an empty assetId means the
// logo class, otherwise an image looked up by assetId. Width is tested first, so a font entry must
// keep it at 0.
struct Entry {
    const char* resource;
    const char* file;     // under assets/
    const char* assetId;  // "" for the logo bitmap class
    int32_t width, height;
    bool palette;
};

// The resource table the program embeds, with what each block must decode to.
const Entry kEntries[] = {
    {"__ASSET__:image___ASSET__graphics_debug_console_debug_png", "graphics/debug/console_debug.png",
     "graphics/debug/console_debug.png", 20, 20, false},
    {"__ASSET__:image___ASSET__graphics_debug_console_step_png", "graphics/debug/console_step.png",
     "graphics/debug/console_step.png", 20, 20, false},
    {"__ASSET__:image___ASSET__graphics_debug_console_hidden_png", "graphics/debug/console_hidden.png",
     "graphics/debug/console_hidden.png", 20, 20, false},
    {"__ASSET__:image___ASSET__graphics_debug_console_pause_png", "graphics/debug/console_pause.png",
     "graphics/debug/console_pause.png", 20, 20, false},
    {"__ASSET__:image___ASSET__graphics_debug_console_play_png", "graphics/debug/console_play.png",
     "graphics/debug/console_play.png", 20, 20, false},
    {"__ASSET__:image___ASSET__graphics_debug_console_logo_png", "graphics/debug/console_logo.png",
     "graphics/debug/console_logo.png", 256, 256, false},
    {"__ASSET__:image___ASSET__font_04b_03___ttf_png", "font/04B_03__.ttf.png", "font/04B_03__.ttf.png", 314,
     25, false},
    {"__ASSET__:image___ASSET__graphics_debug_console_visible_png", "graphics/debug/console_visible.png",
     "graphics/debug/console_visible.png", 20, 20, false},
    {"__ASSET__:bitmap_com_kestrune_KestruneLogo", "graphics/preloader/kestrune.png", "", 274, 362, false},
    {"__ASSET__:image___ASSET__graphics_debug_console_output_png", "graphics/debug/console_output.png",
     "graphics/debug/console_output.png", 20, 20, true},
    {"__ASSET__:image___ASSET__graphics_preloader_kestrune_png", "graphics/preloader/kestrune.png",
     "graphics/preloader/kestrune.png", 274, 362, false},
    {"LIME_font___ASSET__font_04b_03___ttf", "font/04B_03__.ttf", "font/04B_03__.ttf", 0, 0, false},
};

// Binary mode keeps line-end bytes as they are on platforms that translate them. A file that
// cannot be opened gives an empty vector, not an exception.
std::vector<unsigned char> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Every committed file is in the table byte for byte and its asset class decodes it; a file that
// is not committed is not in the table.
TEST(EmbeddedResources, EveryEntryDecodesThroughItsAssetClass) {
    const char* source = std::getenv("KESTRUNE_SOURCE");
    // Stops the test here, because a path cannot be built from a null pointer.
    ASSERT_NE(source, nullptr);
    platform::Resources::registerTable(embeddedResources());
    DefaultAssetLibrary lib;
    int present = 0;
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.resource);
        auto file = std::filesystem::path(source) / "assets" / e.file;
        auto bytes = platform::Resources::get(e.resource);
        if (!std::filesystem::exists(file)) {
            EXPECT_FALSE(bytes.has_value());
            continue;
        }
        ++present;
        // Fatal, since the optional is dereferenced from here on.
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(std::vector<unsigned char>(bytes->begin(), bytes->end()), readFile(file));
        if (e.width == 0) {
            auto font = lib.getFont(e.assetId);
            ASSERT_NE(font, nullptr);
            EXPECT_TRUE(font->hasFace());
        } else if (*e.assetId == 0) {
            kestrune::KestruneLogo logo;
            EXPECT_EQ(logo.get_width(), e.width);
            EXPECT_EQ(logo.get_height(), e.height);
        } else {
            auto image = lib.getImage(e.assetId);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->get_width(), e.width);
            EXPECT_EQ(image->get_height(), e.height);
        }
        // Colour type, byte 25 of a PNG: 3 is palette, 6 RGBA.
        if (e.width != 0) {
            // The offset is 8 signature bytes, 8 for the chunk's length and type, 4 + 4 for width
            // and height and 1 for bit depth. Reading index 25 needs at least 26 bytes.
            ASSERT_GT(bytes->size(), 25u);
            EXPECT_EQ((*bytes)[25], e.palette ? 3 : 6);
        }
    }
    platform::Resources::registerTable({});
    // Decided only after the loop, so the absent entries have still been checked.
    if (present == 0) GTEST_SKIP() << "no embedded asset files committed yet";
}
