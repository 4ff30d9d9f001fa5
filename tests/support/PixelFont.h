#pragma once
// Registers the engine's pixel font from the source tree under its name "04b03", for tests of
// the platform's text (8 px em, ascent 6, descent 2). Fails the test when the tree is not found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kestrune/platform/text/Font.h"
#include "kestrune/platform/text/FontRegistry.h"

namespace testing_support {

inline void registerPixelFont() {
    const char* source = std::getenv("KESTRUNE_SOURCE");
    ASSERT_NE(source, nullptr);
    auto font =
        platform::Font::fromFile((std::filesystem::path(source) / "assets/font/04B_03__.ttf").string());
    ASSERT_NE(font, nullptr);
    font->fontName = "04b03";
    platform::FontRegistry::registerFont(font);
}

}  // namespace testing_support
