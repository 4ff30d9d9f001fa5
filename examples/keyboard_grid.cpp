// The arrow keys move a box; a wall made of a Grid mask stops it. The grid's solid cells are drawn
// as grey squares.
#include <memory>

#include "kestrune/app/Kestrune.h"

using namespace kestrune;

constexpr int CELL = 32;

class Box : public Entity {
public:
    Box() : Entity(96, 224, graphics::Image::createRect(CELL, CELL, 0x40C0FF)) { setHitbox(CELL, CELL); }
    void update() override {
        using utils::Input;
        using utils::Key;
        double speed = 200 * Kes::elapsed;
        double dx = (Input::check(Key::RIGHT) ? speed : 0) - (Input::check(Key::LEFT) ? speed : 0);
        double dy = (Input::check(Key::DOWN) ? speed : 0) - (Input::check(Key::UP) ? speed : 0);
        // moveBy stops the box at the first entity of type "wall" in its way.
        moveBy(dx, dy, "wall");
    }
};

class KeyboardGrid : public Engine {
public:
    using Engine::Engine;
    void init() override {
        auto scene = std::make_shared<Scene>();
        // A 20 x 15 grid of 32-pixel cells: a wall in column 12, rows 3 to 11.
        auto grid = std::make_shared<masks::Grid>(640, 480, CELL, CELL);
        auto picture = std::make_shared<graphics::Graphiclist>();
        for (int row = 3; row <= 11; ++row) {
            grid->setTile(12, row, true);
            auto cell = graphics::Image::createRect(CELL, CELL, 0x808080);
            cell->x = 12 * CELL;
            cell->y = row * CELL;
            picture->add(cell);
        }
        auto wall = std::make_shared<Entity>(0, 0, picture, grid);
        wall->set_type("wall");
        scene->add(wall);
        scene->add(std::make_shared<Box>());
        Kes::set_scene(scene);
    }
};

int main(int argc, char** argv) {
    GameConfig config;
    config.title = "Keyboard and a Grid wall";
    config.background = 0x102010;
    return run<KeyboardGrid>(argc, argv, config);
}
