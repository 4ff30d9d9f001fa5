// One game-sized physics frame: a dynamic ball among four spinning kinematic bodies of eight
// discs each, stepped at 1/60 s with 20 + 20 iterations and measured against every body (closest
// points), beside a step of the same world without the ball as the baseline.
// Run: build/release/bench/kestrune_bench --benchmark_filter=Physics
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kestrune/physics/Body.h"
#include "kestrune/physics/Circle.h"
#include "kestrune/physics/Geom.h"
#include "kestrune/physics/Space.h"

namespace {

using namespace physics;

struct World {
    Space space;
    std::vector<std::shared_ptr<Body>> planets;
    std::shared_ptr<Body> ball;

    explicit World(bool withBall) {
        auto rock = std::make_shared<const Material>(0, 1, 2, 20, 1);
        for (int p = 0; p < 4; ++p) {
            auto planet = std::make_shared<Body>(BodyType::KINEMATIC, Vec2::fromPolar(400, p * 1.57));
            for (int d = 0; d < 8; ++d) {
                planet->get_shapes().add(
                    std::make_shared<Circle>(80 + d * 10, Vec2::fromPolar(150, d * 0.8), rock));
            }
            planet->set_angularVel(0.3 - p * 0.1);
            planet->set_space(&space);
            planets.push_back(planet);
        }
        if (withBall) {
            ball = std::make_shared<Body>();
            ball->get_shapes().add(std::make_shared<Circle>(10, Vec2(), Material::steel()));
            ball->set_isBullet(true);
            ball->set_allowRotation(false);
            ball->set_space(&space);
        }
    }

    void frame() {
        space.step(1.0 / 60.0, 20, 20);
        if (!ball) return;
        Vec2 pull;
        for (const auto& planet : planets) {
            ClosestPoints c = Geom::closestPoints(*ball, *planet);
            if (c.distance <= 400)
                pull.addeq(c.normal.mul(ball->get_mass() * 1e6 / (c.distance * c.distance + 1)));
        }
        ball->applyImpulse(pull.mul(1.0 / 60.0), std::nullopt, true);
        benchmark::DoNotOptimize(ball->get_arbiters().size());
    }
};

void BM_PhysicsPlanetsOnlyBaseline(benchmark::State& state) {
    World world(false);
    for (auto _ : state) world.frame();
}
BENCHMARK(BM_PhysicsPlanetsOnlyBaseline);

void BM_PhysicsGameFrame(benchmark::State& state) {
    World world(true);
    for (auto _ : state) world.frame();
}
BENCHMARK(BM_PhysicsGameFrame);

}  // namespace
