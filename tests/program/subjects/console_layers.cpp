// An engine whose scene holds a red box on layer 1 and a blue box on layer 2, with the debug
// console enabled and paused in its debug view from the first frame, so that its layer list
// shows. It traces "ready" once the console is up, and the positions of the two boxes when a
// render finds them changed.
#include <memory>
#include <string>

#include "game/GameClasses.h"
#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/Float.h"
#include "kestrune/platform/runtime/Trace.h"
#include "kestrune/platform/sdl/Application.h"

namespace {

std::shared_ptr<kestrune::Entity> box(double x, double y, int32_t layer, uint32_t color) {
    auto e = std::make_shared<kestrune::Entity>(x, y, kestrune::graphics::Image::createRect(60, 60, color));
    e->setHitbox(60, 60);
    e->set_layer(layer);
    return e;
}

class LayerScene : public kestrune::Scene {
public:
    void begin() override {
        add(red = box(100, 200, 1, 0xFF0000));
        add(blue = box(200, 200, 2, 0x0000FF));
    }
    std::shared_ptr<kestrune::Entity> red, blue;
};

class ConsoleMain : public kestrune::Engine {
public:
    static void main() { kestrune::Engine::create<ConsoleMain>(); }
    void init() override {
        scene_ = std::make_shared<LayerScene>();
        kestrune::Kes::set_scene(scene_);
    }
    void update() override {
        kestrune::Engine::update();
        if (++frames_ != 2) return;
        // The scene is in place: the console starts paused in its debug view.
        auto& console = *kestrune::Kes::get_console();
        console.enable();
        console.set_paused(true);
        KES_TRACE("ready");
    }
    // While paused, the console renders whenever it moves something.
    void render() override {
        kestrune::Engine::render();
        if (!scene_->red) return;
        using platform::floatToString;
        const std::string where =
            floatToString(scene_->red->get_x()) + "," + floatToString(scene_->red->get_y()) + " " +
            floatToString(scene_->blue->get_x()) + "," + floatToString(scene_->blue->get_y());
        if (where != last_) KES_TRACE("boxes " + where);
        last_ = where;
    }

private:
    std::shared_ptr<LayerScene> scene_;
    int frames_ = 0;
    std::string last_;
};

}  // namespace

void registerGameClasses() {
    auto& main = platform::ClassRegistry::instance().add<ConsoleMain>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &ConsoleMain::main;
}
