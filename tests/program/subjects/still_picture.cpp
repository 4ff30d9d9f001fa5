// One still picture through the real start-up and renderer: the game's pictures (from its
// manifest) placed, turned, scaled and tinted, and a line of the engine's pixel font, over the
// screen colour. Nothing moves, so the window shows the same pixels on every system; "drawn" is
// traced after the tenth frame. It runs until its window is closed. The executable sits beside
// the game, whose run-time files it uses.
#include <memory>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/Text.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/Trace.h"

namespace {
class StillMain : public kestrune::Engine {
public:
    StillMain() : Engine(640, 480, 60, false, kestrune::RenderMode::HARDWARE) {}
    static void main() { kestrune::Engine::create<StillMain>(); }
    void init() override {
        using kestrune::graphics::Image;
        kestrune::Kes::screen->set_color(0x102030);
        auto scene = std::make_shared<kestrune::Scene>();
        auto backdrop = std::make_shared<Image>("graphics/bg1.png");
        scene->addGraphic(backdrop, 3, 0, 0);
        auto planet = std::make_shared<Image>("graphics/planet.png");
        planet->set_scale(0.5);
        planet->angle = 30;
        scene->addGraphic(planet, 2, 120, 80);
        auto player = std::make_shared<Image>("graphics/player.png");
        player->set_scale(3);
        player->set_color(0xFFC080);
        player->set_alpha(0.75);
        scene->addGraphic(player, 1, 420, 300);
        auto text = std::make_shared<kestrune::graphics::Text>("KESTRUNE 0123456789");
        text->set_scale(2);
        scene->addGraphic(text, 0, 40, 420);
        kestrune::Kes::set_scene(scene);
    }
    void update() override {
        kestrune::Engine::update();
        if (++frames_ == 10) KES_TRACE("drawn");
    }

private:
    int frames_ = 0;
};
}  // namespace

void registerGameClasses() {
    auto& main = platform::ClassRegistry::instance().add<StillMain>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &StillMain::main;
}
