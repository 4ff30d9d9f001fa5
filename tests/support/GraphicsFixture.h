#pragma once
// A stage and an engine in a chosen render mode, with the class statics reset and a bitmap
// cache fed from pictures the test registers by name. The window may be larger than the
// 640 x 480 logical screen to give a full scale other than 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace testing_support {

class GraphicsFixture {
public:
    void start(kestrune::RenderMode mode, int32_t windowWidth = 640, int32_t windowHeight = 480) {
        kestrune::registerEngineClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
        stage = std::make_shared<platform::Stage>(windowWidth, windowHeight, 0x333333);
        platform::Lib::setStage(stage);
        stage->addChild(platform::Lib::get_current());
        engine = kestrune::Engine::create<kestrune::Engine>(640, 480, 60, false, mode);
        kestrune::Kes::setBitmapLoader(
            [this](const std::string& id) -> std::shared_ptr<platform::BitmapData> {
                auto it = assets.find(id);
                return it == assets.end() ? nullptr : it->second->clone();
            });
    }
    void stop() {
        kestrune::Kes::setBitmapLoader(nullptr);
        platform::Lib::reset();
        engine.reset();
        platform::ClassRegistry::instance().runStaticInitialisers();
        stage.reset();
    }

    // A picture whose pixel (x, y) is distinct for every position: opaque, red = x, green = y.
    static std::shared_ptr<platform::BitmapData> gradient(int32_t w, int32_t h) {
        auto bd = std::make_shared<platform::BitmapData>(w, h, true, 0);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x)
                bd->setPixel32(
                    x, y, 0xFF000000u | uint32_t(x * 7 % 256) << 16 | uint32_t(y * 11 % 256) << 8 | 0x40);
        }
        return bd;
    }

    std::map<std::string, std::shared_ptr<platform::BitmapData>> assets;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<kestrune::Engine> engine;
};

}  // namespace testing_support
