// A BUFFER-mode frame: the scene draws into the screen's back buffer, the engine swaps it in,
// and the renderer shows that bitmap in the window.
#include <gtest/gtest.h>

#include <memory>

#include "GLContext.h"
#include "engine/Engine.h"
#include "engine/Kes.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "platform/gl/GLCheck.h"
#include "platform/gl/GLRenderer.h"
#include "support/HeadlessStage.h"

using kestrune::Kes;

namespace {

constexpr int W = 64;
constexpr int H = 48;

// Paints the left half of the back buffer red and one pixel blue, every frame.
class PaintingScene : public kestrune::Scene {
public:
    void render() override {
        Kes::buffer->fillRect(platform::Rectangle(0, 0, W / 2, H), 0xFFFF0000);
        Kes::buffer->setPixel32(40, 10, 0xFF0000FF);
    }
};

TEST(BufferMode, TheWindowShowsTheBackBufferOfTheFrame) {
    GLContext gl{W, H};
    testing_support::HeadlessStage host(W, H);
    auto engine = kestrune::Engine::create<kestrune::Engine>(0, 0, 60.0, false, kestrune::RenderMode::BUFFER);
    Kes::set_scene(std::make_shared<PaintingScene>());
    platform::gl::GLRenderer renderer;

    host.frame(16);  // switches to the scene and draws the first buffer
    host.frame(16);  // the other buffer
    renderer.render(*host.stage, W, H);

    EXPECT_EQ(rgb(readPixel(5, 5, H)), 0xFF0000u);
    EXPECT_EQ(rgb(readPixel(40, 10, H)), 0x0000FFu);
    EXPECT_EQ(rgb(readPixel(50, 40, H)), 0x333333u);  // refreshed with the stage colour
    EXPECT_EQ(platform::gl::reportedErrors(), 0);

    platform::Lib::get_current()->removeChild(engine);
}

}  // namespace
