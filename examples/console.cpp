// The debug console: enabled once, it shows its panel over the game (the key above TAB hides and
// shows it), and Kes::log writes lines into it.
#include <memory>

#include "kestrune/app/Kestrune.h"

using namespace kestrune;

class ConsoleExample : public Engine {
public:
    using Engine::Engine;
    void init() override {
        Kes::get_console()->enable();
        Kes::log("Hello from the console example");
        auto scene = std::make_shared<Scene>();
        scene->addGraphic(graphics::Image::createRect(64, 64, 0xFFCC00), 0, 288, 208);
        Kes::set_scene(scene);
    }
};

int main(int argc, char** argv) {
    GameConfig config;
    config.title = "Console";
    config.background = 0x202040;
    return run<ConsoleExample>(argc, argv, config);
}
