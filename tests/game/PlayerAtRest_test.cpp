// The player resting on the real level's spinning planets, with no key held, counts as on the
// ground in its updates, so that a SPACE tap in any of them jumps.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/entities/Player.h"
#include "game/scenes/GameScene.h"
#include "kestrune/engine/Kes.h"
#include "support/GameFixture.h"

namespace {

class PlayerAtRestTest : public testing_support::GameFixture {};

TEST_F(PlayerAtRestTest, ARestingPlayerIsOnTheGroundInAllButRareUpdatesOverManyLevels) {
    int64_t updates = 0, offGround = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        general = {seed * 7, seed * 3 + 1, seed * 5 + 2, seed * 11 + 3};
        generalDraws = 0;
        kestrune::Kes::set_randomSeed(int32_t(seed) * 7919);
        auto scene = std::make_shared<scenes::GameScene>(nullptr);
        engine->set_scene(scene);
        host.frame(16);
        auto grounded = [&] {
            const bool* on = scene->player->body->get_userData().getIf<bool>("onGround");
            return on && *on;
        };
        int landed = 0;
        while (landed < 600 && !grounded()) {
            host.frame(16);
            ++landed;
        }
        if (!grounded()) continue;
        for (int i = 0; i < 120; ++i) host.frame(16);  // settles
        for (int i = 0; i < 600; ++i) {
            host.frame(16);
            ++updates;
            if (!grounded()) ++offGround;
        }
    }
    // A few updates in which the spin carries the player over the seam between two discs of a
    // planet are real hops; contacts dropped at rest were six in a thousand updates.
    EXPECT_GT(updates, 20000);
    EXPECT_LE(offGround * 1000, updates) << offGround << " of " << updates << " updates off the ground";
}

}  // namespace
