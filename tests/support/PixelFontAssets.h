#pragma once
// Serves the engine's pixel font as the asset "font/04B_03__.ttf" (font name "04b03") from the
// source tree, the way the application's embedded assets do, and forgets it again.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "kestrune/platform/app/AssetLibrary.h"
#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/text/Font.h"
#include "kestrune/platform/text/FontRegistry.h"
#include "kestrune/platform/text/GlyphCache.h"
#include "support/GraphicsFixture.h"

namespace testing_support {

class PixelFontAssets {
public:
    static constexpr const char* kId = "font/04B_03__.ttf";

    static void install() {
        platform::Assets::registerLibrary("default", std::make_shared<Library>());
        auto font = std::make_shared<platform::Font>();
        font->fontName = "04b03";
        font->__fontPath = kId;
        platform::FontRegistry::registerFont(font);
    }
    static void remove() {
        platform::FontRegistry::clear();
        platform::GlyphCache::clear();
        platform::Assets::reset();
    }

private:
    class Library : public platform::AssetLibrary {
    public:
        bool exists(const std::string& id, const platform::AssetTypeName& type) override {
            return id == kId && (!type || *type == platform::AssetType::FONT);
        }
        std::shared_ptr<platform::Font> getFont(const std::string& id) override {
            if (id != kId) return nullptr;
            const char* source = std::getenv("KESTRUNE_SOURCE");
            if (!source) return nullptr;
            return platform::Font::fromFile(
                (std::filesystem::path(source) / "assets/font/04B_03__.ttf").string());
        }
    };
};

// A test with an engine in a chosen render mode whose asset catalogue also serves the pixel font
// (the text and debug-drawing tests); BUFFER unless a subclass begins in another mode.
class PixelFontTest : public ::testing::Test, protected GraphicsFixture {
protected:
    void SetUp() override { begin(kestrune::RenderMode::BUFFER); }
    void TearDown() override {
        stop();
        PixelFontAssets::remove();
    }
    void begin(kestrune::RenderMode mode) {
        ASSERT_NE(std::getenv("KESTRUNE_SOURCE"), nullptr);
        start(mode);
        PixelFontAssets::install();
    }
};

}  // namespace testing_support
