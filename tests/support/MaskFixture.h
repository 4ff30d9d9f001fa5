#pragma once
// Shared set-up for the mask shape tests: registered classes (the dispatch keys are their
// names), fresh statics, and entities carrying a given mask.
#include <gtest/gtest.h>

#include <memory>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Mask.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

class MaskFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kestrune::registerEngineClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
    }
    void TearDown() override { kestrune::Kes::initStatics(); }

    // Keeps the entity alive for the test and returns its mask.
    template <class M>
    M& carry(std::shared_ptr<M> mask, double x = 0, double y = 0) {
        auto e = std::make_shared<kestrune::Entity>(x, y);
        e->set_mask(mask);
        entities.push_back(e);
        return *mask;
    }
    // A plain hitbox of an entity at (x, y), size w x h.
    kestrune::Mask& box(double x, double y, int w, int h) {
        auto e = std::make_shared<kestrune::Entity>(x, y);
        e->setHitbox(w, h);
        entities.push_back(e);
        return *e->HITBOX;
    }
    // a.collide(b) and b.collide(a) agree; returns the answer.
    static bool both(kestrune::Mask& a, kestrune::Mask& b) {
        const bool ab = a.collide(b), ba = b.collide(a);
        EXPECT_EQ(ab, ba);
        return ab;
    }

    std::vector<std::shared_ptr<kestrune::Entity>> entities;
};
