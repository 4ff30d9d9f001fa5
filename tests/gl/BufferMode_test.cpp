// A BUFFER-mode frame: the scene draws into the screen's back buffer, the engine swaps it in,
// and the renderer shows that bitmap in the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/platform/gl/GLCheck.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "support/GLContext.h"
#include "support/HeadlessStage.h"

using kestrune::Kes;

namespace {

constexpr int W = 64;
constexpr int H = 48;

// A window, a BUFFER-mode engine showing the given scene, and the renderer.
struct BufferWindow {
    explicit BufferWindow(std::shared_ptr<kestrune::Scene> scene)
        : engine(
              kestrune::Engine::create<kestrune::Engine>(0, 0, 60.0, false, kestrune::RenderMode::BUFFER)) {
        Kes::set_scene(std::move(scene));
    }
    ~BufferWindow() { platform::Lib::get_current()->removeChild(engine); }
    GLContext gl{W, H};
    testing_support::HeadlessStage host{W, H};
    std::shared_ptr<kestrune::Engine> engine;
    platform::gl::GLRenderer renderer;
};

// Paints the left half of the back buffer red and one pixel blue, every frame.
class PaintingScene : public kestrune::Scene {
public:
    void render() override {
        Kes::buffer->fillRect(platform::Rectangle(0, 0, W / 2, H), 0xFFFF0000);
        Kes::buffer->setPixel32(40, 10, 0xFF0000FF);
    }
};

TEST(BufferMode, TheWindowShowsTheBackBufferOfTheFrame) {
    BufferWindow w(std::make_shared<PaintingScene>());
    auto& host = w.host;
    auto& renderer = w.renderer;

    host.frame(16);  // switches to the scene and draws the first buffer
    host.frame(16);  // the other buffer
    renderer.render(*host.stage, W, H);

    EXPECT_EQ(rgb(readPixel(5, 5, H)), 0xFF0000u);
    EXPECT_EQ(rgb(readPixel(40, 10, H)), 0x0000FFu);
    EXPECT_EQ(rgb(readPixel(50, 40, H)), 0x333333u);  // refreshed with the stage colour
    EXPECT_EQ(platform::gl::reportedErrors(), 0);
}

// Soft-edged pictures blitted into the back buffer every frame, a little further along each
// time: the window shows this frame's blits over the stage colour, uploaded once a frame.
class BlittingScene : public kestrune::Scene {
public:
    BlittingScene() : picture(std::make_shared<platform::BitmapData>(12, 10, true, 0)) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x)
                picture->setPixel32(x, y, uint32_t(x * 23) << 24 | uint32_t(y * 25) << 8 | 0xC00040);
    }
    void render() override {
        ++frames;
        for (int i = 0; i < 60; ++i)
            Kes::buffer->copyPixels(*picture, picture->get_rect(),
                                    platform::Point((i * 5 + frames) % W - 6, (i * 7) % H - 4), true);
    }
    std::shared_ptr<platform::BitmapData> picture;
    int frames = 0;
};

TEST(BufferMode, TheWindowShowsThisFramesBlitsOverTheStageColour) {
    BufferWindow w(std::make_shared<BlittingScene>());
    auto& host = w.host;
    auto& renderer = w.renderer;
    host.frame(16);
    renderer.render(*host.stage, W, H);

    for (int frame = 0; frame < 3; ++frame) {
        const int64_t uploads = renderer.textures().uploads();
        host.frame(16);
        renderer.render(*host.stage, W, H);
        EXPECT_EQ(renderer.textures().uploads(), uploads + 1);
        int differing = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // The straight buffer pixel, premultiplied, over the opaque stage colour.
                const uint32_t p = Kes::buffer->getPixel32(x, y), a = p >> 24, shown = readPixel(x, y, H);
                for (int shift = 0; shift < 24; shift += 8) {
                    const int want = int((((p >> shift) & 0xFF) * a + 0x33 * (255 - a) + 127) / 255);
                    if (std::abs(int((shown >> shift) & 0xFF) - want) > 2) {
                        if (++differing < 5)
                            ADD_FAILURE()
                                << x << "," << y << std::hex << " buffer " << p << " shown " << shown;
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
    EXPECT_EQ(platform::gl::reportedErrors(), 0);
}

}  // namespace
