// Masks colliding: a circle moves towards a box and stops where the two masks meet; the
// background turns green once they touch.
#include <memory>

#include "kestrune/app/Kestrune.h"

using namespace kestrune;

class Ball : public Entity {
public:
    Ball()
        : Entity(80, 240, graphics::Image::createCircle(32, 0xFFCC00), std::make_shared<masks::Circle>(32)) {}
    void update() override {
        moveBy(120 * Kes::elapsed, 0, "block");
        // collide asks the masks themselves: a circle against a box, here.
        if (collide("block", get_x() + 1, get_y())) Kes::screen->set_color(0x206020);
    }
};

class MasksColliding : public Engine {
public:
    using Engine::Engine;
    void init() override {
        auto scene = std::make_shared<Scene>();
        auto block = std::make_shared<Entity>(400, 208, graphics::Image::createRect(64, 128, 0xC04040),
                                              std::make_shared<masks::Hitbox>(64, 128));
        block->set_type("block");
        scene->add(block);
        scene->add(std::make_shared<Ball>());
        Kes::screen->set_color(0x202040);
        Kes::set_scene(scene);
    }
};

int main(int argc, char** argv) {
    GameConfig config;
    config.title = "Masks colliding";
    return run<MasksColliding>(argc, argv, config);
}
