#pragma once
// The game's only scene. Owns the physics space with the player's and the planets' bodies;
// begin builds the level (the starfield backdrop, the player at the origin, four planets from
// the engine's generator), and every update is one game step: the camera on the player, one
// fixed 1/60 s physics step, the planets' pull on every other body, the entities, and the black
// hole's orbit handed to the post-processing effect (borrowed from Main; may be null).
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "kestrune/engine/Scene.h"
#include "kestrune/physics/Space.h"

class PostProcess;

namespace entities {
class Planet;
class Player;
}  // namespace entities

namespace scenes {

class GameScene : public kestrune::Scene {
public:
    // Spread of the planets' distances from the origin: each lies at 300 + r x MIN_DIST.
    static constexpr int32_t MIN_DIST = 200;
    static constexpr double BHRADIUS = 400;     // px, the black hole's orbit around the origin
    static constexpr double STEP = 1.0 / 60.0;  // s of physics per update, whatever the frame

    explicit GameScene(std::shared_ptr<PostProcess> blackHole);
    ~GameScene() override;

    std::shared_ptr<entities::Player> player;
    std::unique_ptr<physics::Space> space;
    std::vector<std::shared_ptr<entities::Planet>> planets;
    std::shared_ptr<PostProcess> blackHole;
    double bhx = 0;
    double bhy = 0;
    double enableBH = 1.0;

    void begin() override;
    void update() override;

    // The shader inputs for the black hole at (bhx, bhy) seen by the current camera, in the
    // order they are sent: its place in texture coordinates (outside [0, 1] when off screen)
    // and the effect's strength.
    std::array<std::pair<const char*, double>, 3> blackHoleUniforms() const;
};

}  // namespace scenes
