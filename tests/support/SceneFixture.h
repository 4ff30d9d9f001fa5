#pragma once
// A scene with the engine's classes registered and the statics reset after each test, and
// entities with hitboxes placed in it (the scene's lists applied at once).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace testing_support {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kestrune::registerEngineClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
        scene = std::make_shared<kestrune::Scene>();
    }
    void TearDown() override { kestrune::Kes::initStatics(); }

    template <class T = kestrune::Entity>
    std::shared_ptr<T> place(double x, double y, int w, int h, const std::string& type, int originX,
                             int originY, int layer) {
        auto e = std::make_shared<T>();
        e->set_x(x);
        e->set_y(y);
        e->setHitbox(w, h, originX, originY);
        e->set_type(type);
        e->set_layer(layer);
        scene->add(e);
        scene->updateLists();
        return e;
    }

    std::shared_ptr<kestrune::Scene> scene;
};

}  // namespace testing_support
