// The two render modes draw the same scene: "render_modes buffer" draws in software into the
// screen buffer, "render_modes hardware" (the default) batches tiles for the GPU. Graphics look
// the same on both; a Canvas draws only on the software path.
#include <memory>
#include <string>

#include "kestrune/app/Kestrune.h"

using namespace kestrune;

class RenderModes : public Engine {
public:
    using Engine::Engine;
    void init() override {
        auto scene = std::make_shared<Scene>();
        scene->addGraphic(graphics::Image::createRect(200, 120, 0xE08020), 0, 60, 60);
        scene->addGraphic(graphics::Image::createCircle(80, 0x2080E0), 0, 300, 200);
        auto tinted = graphics::Image::createRect(120, 120, 0xFFFFFF);
        tinted->set_color(0x40FF40);
        scene->addGraphic(tinted, 0, 80, 280);
        Kes::set_scene(scene);
    }
};

int main(int argc, char** argv) {
    GameConfig config;
    config.title = "Render modes";
    config.background = 0x000000;
    config.renderMode = RenderMode::HARDWARE;
    if (argc > 1 && std::string(argv[1]) == "buffer") config.renderMode = RenderMode::BUFFER;
    return run<RenderModes>(argc, argv, config);
}
