// A new game: a box that the arrow keys move, a label, and Escape to quit.
#include <kestrune/Kestrune.h>

#include <memory>

using namespace kestrune;

class Player : public Entity {
public:
    // "graphics/box.png" is files/graphics/box.png, found through the asset manifest.
    Player() : Entity(304, 224, std::make_shared<graphics::Image>("graphics/box.png")) { setHitbox(32, 32); }

    void update() override {
        using utils::Input;
        using utils::Key;
        const double step = 200 * Kes::elapsed;  // pixels a second, whatever the frame rate
        if (Input::check(Key::LEFT)) set_x(get_x() - step);
        if (Input::check(Key::RIGHT)) set_x(get_x() + step);
        if (Input::check(Key::UP)) set_y(get_y() - step);
        if (Input::check(Key::DOWN)) set_y(get_y() + step);
        if (Input::pressed(Key::ESCAPE)) quit();
    }
};

class NewGame : public Engine {
public:
    using Engine::Engine;

    void init() override {
        auto scene = std::make_shared<Scene>();
        scene->add(std::make_shared<Player>());
        scene->addGraphic(std::make_shared<graphics::Text>("Arrow keys move the box; Escape quits"), 0, 8, 8);
        Kes::set_scene(scene);
    }
};

int main(int argc, char** argv) {
    GameConfig config;
    config.title = "New game";
    config.width = 640;
    config.height = 480;
    config.fps = 60;
    config.background = 0x203040;
    return run<NewGame>(argc, argv, config);
}
