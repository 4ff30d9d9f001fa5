#pragma once
// A headless stage with an engine that counts its updates and renders, the class statics reset,
// a scene of its own, and an asset library serving the console's icons (20 x 20) and logo.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/platform/app/AssetLibrary.h"
#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/events/KeyboardEvent.h"
#include "kestrune/platform/events/MouseEvent.h"
#include "kestrune/platform/image/Image.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "support/HeadlessStage.h"

namespace testing_support {

class CountingEngine : public kestrune::Engine {
public:
    using Engine::Engine;
    void update() override {
        ++updates;
        Engine::update();
    }
    void render() override {
        ++renders;
        Engine::render();
    }
    int updates = 0;
    int renders = 0;
};

class ConsoleIcons : public platform::AssetLibrary {
public:
    // Searching from the end with position 0 can match only at the start, so this is a prefix
    // test; a request without a type also matches.
    bool exists(const std::string& id, const platform::AssetTypeName& type) override {
        return id.rfind("graphics/debug/console_", 0) == 0 && (!type || *type == platform::AssetType::IMAGE);
    }
    std::shared_ptr<platform::Image> getImage(const std::string& id) override {
        int32_t side = id.find("logo") != std::string::npos ? 256 : 20;
        auto image = std::make_shared<platform::Image>();
        image->buffer = std::make_shared<platform::BitmapData>(side, side, true, 0x80000000);
        return image;
    }
};

class ConsoleFixture : public ::testing::Test {
protected:
    explicit ConsoleFixture(int32_t w = 640, int32_t h = 480) : host(w, h) {}

    void SetUp() override {
        kestrune::registerEngineClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
        platform::Assets::registerLibrary("default", std::make_shared<ConsoleIcons>());
        engine = kestrune::Engine::create<CountingEngine>(640, 480, 60, false);
        scene = std::make_shared<kestrune::Scene>();
        kestrune::Kes::set_scene(scene);
        engine->update();  // performs the scene switch
        // The scene switch went through the counted update, so the count goes back to 0.
        engine->updates = 0;
    }
    // The console is dropped first, while the engine and stage still exist; host is a member and
    // outlives this method.
    void TearDown() override {
        kestrune::Kes::_console.reset();
        platform::Assets::reset();
        engine.reset();
        platform::ClassRegistry::instance().runStaticInitialisers();
    }

    kestrune::debug::Console& console() { return *kestrune::Kes::get_console(); }

    std::shared_ptr<kestrune::Entity> addEntity(double x, double y, int32_t layer = 0, int32_t w = 10,
                                                int32_t h = 10) {
        auto e = std::make_shared<kestrune::Entity>(x, y);
        e->setHitbox(w, h);
        e->set_layer(layer);
        scene->add(e);
        // Applies the add at once, so the entity is in the scene's lists without a frame being
        // run.
        scene->updateLists();
        return e;
    }

    // One frame of console input: events, the console's update, then the end of the frame.
    void key(uint32_t code, bool down = true) {
        platform::KeyboardEvent e(down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP,
                                  0, code);
        host.stage->dispatchEvent(e);
    }
    void mouse(double x, double y, const char* type = nullptr) {
        // Set before any event goes out, so listeners that ask the stage see the new point; with
        // no type the pointer moves silently.
        host.stage->setMousePosition(x, y);
        if (type) {
            platform::MouseEvent e(type, x, y);
            host.stage->dispatchEvent(e);
        }
    }
    // The engine's update and render are not called here, so running a frame does not by itself
    // raise the counters.
    void frame() {
        console().update();
        kestrune::utils::Input::update();
    }

    HeadlessStage host;
    std::shared_ptr<CountingEngine> engine;
    std::shared_ptr<kestrune::Scene> scene;
};

}  // namespace testing_support
