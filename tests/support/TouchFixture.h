#pragma once
// Touch events on a headless stage that Input listens on, with touch support switched on for the
// test and off again after it; Kes.elapsed is one frame of the given length.
#include <gtest/gtest.h>

#include <cstdint>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/platform/events/TouchEvent.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/ui/Multitouch.h"
#include "support/HeadlessStage.h"

namespace testing_support {

class TouchFixture : public ::testing::Test {
protected:
    void startTouches(double frameSeconds) {
        kestrune::registerEngineClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
        platform::Multitouch::supportsTouchEvents = true;
        kestrune::Kes::stage = headless.stage.get();
        kestrune::utils::Input::enable();
        kestrune::Kes::elapsed = frameSeconds;
    }
    void TearDown() override {
        kestrune::Kes::stage = nullptr;
        platform::Multitouch::supportsTouchEvents = false;
    }
    void send(const char* type, int32_t id, double x = 0, double y = 0) {
        platform::TouchEvent e(type, id, x, y);
        headless.stage->dispatchEvent(e);
    }

    HeadlessStage headless;
};

}  // namespace testing_support
