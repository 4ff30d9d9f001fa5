// Text fields on the stage drawn by the GL renderer, read back and compared with the same stage
// drawn on the CPU.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
#include "support/PixelFont.h"

using platform::BitmapData;
using platform::TextField;
using platform::TextFormat;

namespace {

// Draws text fields once through the GL renderer and once into a CPU bitmap, and requires the two
// pictures to be equal pixel for pixel, with no rounding tolerance. The fixture owns the context,
// the renderer and the stage that both paths draw. Tests put fields on that stage, change them
// between frames, and watch the renderer's running upload count to see when a text picture is sent
// again.
constexpr int W = 64;
constexpr int H = 40;
constexpr uint32_t STAGE = 0x203040;

class GLRendererTextTest : public ::testing::Test {
protected:
    // Declared before the renderer, so the context exists before the renderer is built and
    // outlives it on destruction.
    GLContext gl{W, H};
    platform::gl::GLRenderer renderer;
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(W, H, STAGE);

    void SetUp() override { testing_support::registerPixelFont(); }
    void TearDown() override {
        EXPECT_EQ(platform::gl::reportedErrors(), 0);
        // The registry and glyph cache are shared by the whole process, so they are emptied to
        // keep one test's fonts and glyphs out of the next.
        platform::FontRegistry::clear();
        platform::GlyphCache::clear();
    }

    std::shared_ptr<TextField> addField(const std::string& text, uint32_t color) {
        auto f = std::make_shared<TextField>();
        f->set_defaultTextFormat(TextFormat("04b03", 8, color));
        f->set_text(text);
        stage->addChild(f);
        return f;
    }
    // Rows run top first, as in renderCPU, so pixel (x, y) is at y * W + x in both results.
    std::vector<uint32_t> renderGL() {
        renderer.render(*stage, W, H);
        std::vector<uint32_t> out;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) out.push_back(rgb(readPixel(x, y, H)));
        }
        return out;
    }
    std::vector<uint32_t> renderCPU() {
        // Starts as opaque stage colour, 0xFF203040, so pixels outside the text can match the GL
        // frame too.
        BitmapData target(W, H, false, 0xFF000000 | STAGE);
        target.draw(*stage);
        std::vector<uint32_t> out;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) out.push_back(target.getPixel(x, y));
        }
        return out;
    }
};

TEST_F(GLRendererTextTest, FieldsShowTheirGlyphsWhereTheCpuDrawsThem) {
    auto plain = addField("Hi H", 0x33CC77);
    plain->x = 5.25;  // an untransformed field lands on whole pixels
    plain->y = 3;
    auto wide = addField("Hello\nHi", 0xFF8000);
    wide->x = 20;
    wide->y = 14;
    wide->scaleX = 2;
    const auto gpu = renderGL();
    // Equality would also hold if both paths drew no text, so one known ink pixel, (7, 6), is
    // checked as well.
    EXPECT_EQ(gpu, renderCPU());
    // The first glyph's top-left ink pixel: gutter 2, one row below the line top.
    EXPECT_EQ(gpu[size_t(3 + 3) * W + 5 + 2], 0x33CC77u);
    EXPECT_EQ(platform::gl::reportedErrors(), 0);
}

TEST_F(GLRendererTextTest, PicturesAreUploadedAgainOnlyWhenTheTextChanges) {
    auto field = addField("Hi", 0xFFFFFF);
    field->x = 4;
    renderGL();
    // The count is cumulative, so later checks compare against this value: an unchanged frame adds
    // nothing, new text exactly one.
    const int64_t first = renderer.textures().uploads();
    EXPECT_GE(first, 1);
    renderGL();
    EXPECT_EQ(renderer.textures().uploads(), first);

    field->set_text("Hello");
    const auto gpu = renderGL();
    EXPECT_EQ(renderer.textures().uploads(), first + 1);
    EXPECT_EQ(gpu, renderCPU());

    field->set_text("");  // no glyphs: nothing to draw, and no failure
    EXPECT_EQ(renderGL(), renderCPU());
}

}  // namespace
