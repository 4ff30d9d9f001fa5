// Text in real fonts on the stage drawn by the GL renderer and read back: the ink past the line
// metrics and colour glyphs land on screen where the CPU draws them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/display/TextField.h"
#include "kestrune/platform/display/TextFormat.h"
#include "kestrune/platform/gl/GLCheck.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "kestrune/platform/text/FontRegistry.h"
#include "kestrune/platform/text/GlyphCache.h"
#include "support/GLContext.h"
#include "support/SystemFonts.h"

namespace {

constexpr int W = 200;
constexpr int H = 100;
constexpr uint32_t STAGE = 0x000000;

TEST(GLRendererSystemFonts, AccentsAndColourGlyphsShowWhereTheCpuDrawsThem) {
    GLContext gl{W, H};
    platform::gl::GLRenderer renderer;
    auto stage = std::make_shared<platform::Stage>(W, H, STAGE);
    systemfonts::registerFile(systemfonts::kFree + "FreeSans.ttf");
    auto emoji = systemfonts::registerFile(systemfonts::kEmoji);
    auto add = [&](const std::string& text, const std::string& font, int px, double x) {
        auto f = std::make_shared<platform::TextField>();
        f->set_defaultTextFormat(platform::TextFormat(font, px, 0xFFFFFF));
        f->set_text(text);
        f->set_width(f->get_textWidth() + 4);
        f->set_height(f->get_textHeight() + 4);
        f->x = x;
        f->y = 10;
        stage->addChild(f);
        return f;
    };
    auto accents = add("ÅÉÎ", "FreeSans", 48, 4);
    add("\xF0\x9F\x98\x80", emoji->fontName, 32, 140);

    renderer.render(*stage, W, H);
    std::vector<uint32_t> gpu, cpu;
    platform::BitmapData target(W, H, false, 0xFF000000 | STAGE);
    target.draw(*stage);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            gpu.push_back(rgb(readPixel(x, y, H)));
            cpu.push_back(target.getPixel(x, y));
        }
    }
    EXPECT_EQ(gpu, cpu);
    // The ring of the Å reaches above the line's ascent, into rows the field adds above it.
    const platform::TextLine& line = accents->layout().lines[0];
    ASSERT_GT(line.y, 2);
    int ringInk = 0;
    for (int y = 10; y < 10 + line.y; ++y)
        for (int x = 4; x < 4 + 40; ++x) ringInk += gpu[size_t(y) * W + size_t(x)] != STAGE;
    EXPECT_GT(ringInk, 5);
    // The emoji's face is yellow on screen.
    int yellow = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 140; x < 190; ++x) {
            uint32_t p = gpu[size_t(y) * W + size_t(x)];
            yellow += (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 150 && (p & 0xFF) < 100;
        }
    EXPECT_GT(yellow, 200);
    EXPECT_EQ(platform::gl::reportedErrors(), 0);
    platform::FontRegistry::clear();
    platform::GlyphCache::clear();
}

}  // namespace
