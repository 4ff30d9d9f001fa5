// A moving image: a yellow square crosses the window from left to right, again and again.
#include <memory>

#include "kestrune/app/Kestrune.h"

using namespace kestrune;

class Mover : public Entity {
public:
    Mover() : Entity(0, 208, graphics::Image::createRect(64, 64, 0xFFCC00)) {}
    void update() override {
        // Kes::elapsed is the frame's length in seconds: the speed does not depend on the frame rate.
        set_x(get_x() + 160 * Kes::elapsed);
        if (get_x() > Kes::width) set_x(-64);
    }
};

class MovingImage : public Engine {
public:
    using Engine::Engine;
    void init() override {
        auto scene = std::make_shared<Scene>();
        scene->add(std::make_shared<Mover>());
        Kes::set_scene(scene);
    }
};

int main(int argc, char** argv) {
    GameConfig config;
    config.title = "Moving image";
    config.background = 0x202040;
    return run<MovingImage>(argc, argv, config);
}
