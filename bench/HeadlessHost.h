#pragma once
// The engine on a 640 x 480 stage without a window, for benchmarks that time its frames: the
// engine's classes (and any more the benchmark names) registered, a clock that each frame
// moves on by 16 ms, and all of it put back when the host goes. Also the moving entity that the
// sprite benchmarks fill their scenes with.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace benchsupport {

class HeadlessHost {
public:
    static inline int64_t clockMs = 0;

    explicit HeadlessHost(std::optional<kestrune::RenderMode> mode, uint32_t stageColour = 0x333333,
                          void (*registerMoreClasses)() = nullptr) {
        platform::Lib::reset();
        platform::Lib::setTimerSource([] { return clockMs; });
        platform::Lib::setWallSource([] { return static_cast<double>(clockMs) / 1000.0; });
        kestrune::registerEngineClasses();
        if (registerMoreClasses) registerMoreClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
        stage = std::make_shared<platform::Stage>(640, 480, stageColour);
        platform::Lib::setStage(stage);
        stage->addChild(platform::Lib::get_current());
        engine = kestrune::Engine::create<kestrune::Engine>(640, 480, 60, false, mode);
    }
    ~HeadlessHost() {
        platform::Lib::get_current()->removeChild(engine);
        engine.reset();
        platform::Lib::reset();
        platform::Lib::setTimerSource(nullptr);
        platform::Lib::setWallSource(nullptr);
        platform::ClassRegistry::instance().runStaticInitialisers();
    }
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // The engine's step on "enterFrame", 16 ms after the last.
    void frame() {
        clockMs += 16;
        stage->broadcastEnterFrame();
    }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<kestrune::Engine> engine;
};

// Moves vx pixels a frame across, turning back outside 0 .. right, and vy down.
class Mover : public kestrune::Entity {
public:
    Mover(double x, double y, std::shared_ptr<kestrune::Graphic> g, double vx, double right, double vy = 0)
        : Entity(x, y, std::move(g)), vx_(vx), vy_(vy), right_(right) {}
    void update() override {
        const double nx = get_x() + vx_;
        if (nx < 0 || nx > right_) vx_ = -vx_;
        set_x(nx);
        if (vy_ != 0) set_y(get_y() + vy_);
    }

private:
    double vx_, vy_, right_;
};

}  // namespace benchsupport
