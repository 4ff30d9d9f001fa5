#pragma once
// A headless stage with a HARDWARE-mode engine, the engine's and the game's classes registered
// and their statics set, small stand-in pictures for the game's images, a scripted source of
// general random numbers, a settable wall clock and captured trace lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "kestrune/engine/Engine.h"
#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/physics/Body.h"
#include "kestrune/physics/Circle.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/events/KeyboardEvent.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/GeneralRandom.h"
#include "kestrune/platform/runtime/Trace.h"
#include "support/HeadlessStage.h"

namespace testing_support {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        kestrune::registerEngineClasses();
        registerGameClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
        engine = kestrune::Engine::create<kestrune::Engine>();
        kestrune::Kes::setBitmapLoader([](const std::string& id) -> std::shared_ptr<platform::BitmapData> {
            const int32_t size = id == "graphics/player.png" ? 20 : id == "graphics/planet.png" ? 40 : 64;
            return std::make_shared<platform::BitmapData>(size, size, true, 0xFF808080);
        });
        platform::GeneralRandom::setSource([this] { return nextGeneral(); });
        platform::Lib::setWallSource([this] { return wallClock; });
        platform::setTraceFunction([this](const std::string& value, const platform::PosInfos* pos) {
            traced.push_back(platform::formatTraceLine(value, pos));
        });
    }
    ~GameFixture() override {
        platform::setTraceFunction(nullptr);
        platform::Lib::setWallSource(nullptr);
        platform::GeneralRandom::setSource(nullptr);
        kestrune::Kes::setBitmapLoader(nullptr);
        platform::Lib::reset();
        engine.reset();
        platform::ClassRegistry::instance().runStaticInitialisers();
    }

    // The scripted general random numbers, repeated from the start when used up.
    uint32_t nextGeneral() {
        if (general.empty()) return 0;
        return general[generalDraws++ % general.size()];
    }

    // A letter or SPACE as the platform delivers it: its character with its code (a letter's
    // code without a character would be a function key).
    void key(uint32_t code, bool down) {
        const uint32_t character = code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
        platform::KeyboardEvent e(down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP,
                                  character, code);
        host.stage->dispatchEvent(e);
    }

    // A dynamic disc that the scene's gravity acts on.
    static std::shared_ptr<physics::Body> crate(double radius, double density, physics::Vec2 at) {
        auto body = std::make_shared<physics::Body>(physics::BodyType::DYNAMIC, at);
        body->get_shapes().add(std::make_shared<physics::Circle>(
            radius, physics::Vec2(), std::make_shared<physics::Material>(0, 1, 2, density, 0)));
        body->get_userData().set("type", "crate").set("gravity", physics::Vec2());
        return body;
    }

    HeadlessStage host;
    std::shared_ptr<kestrune::Engine> engine;
    std::vector<uint32_t> general;
    size_t generalDraws = 0;
    double wallClock = 0;
    std::vector<std::string> traced;
};

}  // namespace testing_support
