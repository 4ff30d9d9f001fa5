// Measures the player's jumps in the real game scene, run headless over many level seeds with
// SPACE held: for every jump from the ground, how much of the velocity that the jump's impulse
// and the scene's gravity give is lost in the physics step that follows, and how high the player
// then rises above the planet it left.
//
//   jump_heights [seeds=200] [frames=1200] [--list]
//
// Prints the distributions; --list adds one line per jump. A jump counts as blocked when another
// surface it touches faces against the jump's direction (a crevice between two discs).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "game/entities/Planet.h"
#include "game/entities/Player.h"
#include "game/scenes/GameScene.h"
#include "kestrune/engine/Engine.h"
#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/physics/Body.h"
#include "kestrune/physics/Circle.h"
#include "kestrune/physics/Geom.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/events/KeyboardEvent.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/GeneralRandom.h"
#include "kestrune/platform/runtime/Trace.h"

using kestrune::Kes;
using physics::Vec2;

namespace {

constexpr double STEP = 1.0 / 60;

struct Jump {
    int32_t seed = 0;
    int32_t frame = 0;
    int32_t contacts = 0;       // touching contacts with planets when the jump was made
    bool blocked = false;       // one of them faces against the jump
    double launchDistance = 0;  // player centre to the planet's surface, px
    double launch = 0;          // px/s away from the planet right after the impulse
    double afterStep = 0;       // the same component after the next physics step
    double height = 0;          // highest distance reached above the launch distance, px
    bool escaped = false;       // left the planet's range
};

double surfaceDistance(const entities::Planet& planet, const physics::Body& body) {
    physics::Body probe;
    probe.get_shapes().add(std::make_shared<physics::Circle>(0.001));
    probe.set_position(body.get_position());
    return physics::Geom::closestPoints(probe, *planet.body).distance;
}

// The direction in which each touching planet surface pushes the body.
std::vector<Vec2> planetPushes(const physics::Body& body) {
    std::vector<Vec2> out;
    for (const physics::Arbiter& a : body.get_arbiters()) {
        const physics::Body* other = a.get_body1() == &body ? a.get_body2() : a.get_body1();
        if (other->get_userData().getString("type") != "planet") continue;
        out.push_back(a.get_body1() == &body ? a.get_normal().mul(-1) : a.get_normal());
    }
    return out;
}

// The planet the player's update takes for the ground: that of the first planet contact.
entities::Planet* ground(const physics::Body& body) {
    for (const physics::Arbiter& a : body.get_arbiters()) {
        for (physics::Body* other : {a.get_body1(), a.get_body2()}) {
            if (other->get_userData().getString("type") == "planet") {
                return other->get_userData().getObject<entities::Planet>("planet");
            }
        }
    }
    return nullptr;
}

Vec2 summedPull(const scenes::GameScene& scene, const physics::Body& body) {
    Vec2 sum;
    for (const auto& planet : scene.planets) sum.addeq(planet->computeGravity(body));
    return sum;
}

// One level, made from the seed, played with SPACE held from the start.
class Level {
public:
    explicit Level(int32_t seed) : general_(static_cast<uint32_t>(seed)) {
        platform::Lib::reset();
        platform::Lib::setTimerSource([this] { return now_; });
        Kes::initStatics();
        platform::ClassRegistry::instance().runStaticInitialisers();
        stage_ = std::make_shared<platform::Stage>(640, 480, 0x333333);
        platform::Lib::setStage(stage_);
        stage_->addChild(platform::Lib::get_current());
        engine_ = kestrune::Engine::create<kestrune::Engine>();
        // The pictures play no part in the physics.
        Kes::setBitmapLoader(
            [](const std::string&) { return std::make_shared<platform::BitmapData>(8, 8, true, 0); });
        platform::GeneralRandom::setSource([this] { return static_cast<uint32_t>(general_()); });
        Kes::set_randomSeed(seed);
        scene = std::make_shared<scenes::GameScene>(nullptr);
        Kes::set_scene(scene);
        platform::KeyboardEvent space(platform::KeyboardEvent::KEY_DOWN, ' ', 32);
        stage_->dispatchEvent(space);
        frame();  // the scene begins
    }
    ~Level() {
        platform::GeneralRandom::setSource(nullptr);
        Kes::setBitmapLoader(nullptr);
        platform::Lib::get_current()->removeChild(engine_);
        scene.reset();
        engine_.reset();
        platform::Lib::reset();
        platform::Lib::setTimerSource(nullptr);
        Kes::initStatics();
    }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    void frame() {
        now_ += 16;
        stage_->broadcastEnterFrame();
    }

    std::shared_ptr<scenes::GameScene> scene;

private:
    std::mt19937 general_;
    int64_t now_ = 1000;
    std::shared_ptr<platform::Stage> stage_;
    std::shared_ptr<kestrune::Engine> engine_;
};

void measureSeed(int32_t seed, int32_t frames, std::vector<Jump>& jumps) {
    Level level(seed);
    const std::shared_ptr<entities::Player> player = level.scene->player;
    physics::Body& body = *player->body;
    const double mass = body.get_mass();

    const entities::Planet* from = nullptr;  // the planet of the jump in flight
    Vec2 away;                               // the jump's direction
    Jump current;
    int32_t sinceJump = 0;
    bool airborne = false;
    for (int32_t f = 0; f < frames; ++f) {
        const int32_t timerBefore = player->jumpTimer;
        level.frame();
        const bool jumped = player->jumpTimer == entities::Player::JUMP_COOLDOWN && timerBefore == 0;
        if (from) {
            if (++sinceJump == 1) {
                // The velocity holds the step's result plus the pull given after the step.
                const Vec2 v = body.get_velocity().sub(summedPull(*level.scene, body).mul(STEP / mass));
                current.afterStep = v.dot(away);
            }
            const double d = surfaceDistance(*from, body);
            current.height = std::max(current.height, d - current.launchDistance);
            if (d > entities::Planet::RANGE) current.escaped = true;
            const bool grounded = !planetPushes(body).empty();
            if (!grounded) airborne = true;
            if ((airborne && grounded) || current.escaped || jumped || sinceJump > 600) {
                jumps.push_back(current);
                from = nullptr;
            }
        }
        if (!jumped) continue;
        // The contacts are still those the player's update saw.
        entities::Planet* planet = ground(body);
        if (!planet) continue;
        from = planet;
        away = planet->computeGravity(body).unit().mul(-1);
        current = Jump{};
        current.seed = seed;
        current.frame = f;
        for (const Vec2& push : planetPushes(body)) {
            ++current.contacts;
            if (push.dot(away) < -0.05) current.blocked = true;
        }
        current.launchDistance = surfaceDistance(*planet, body);
        current.launch = body.get_velocity().dot(away);
        sinceJump = 0;
        airborne = false;
    }
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

void summary(const char* name, const std::vector<double>& v) {
    std::printf("%-30s n=%-5zu p10 %8.2f  p25 %8.2f  median %8.2f  p75 %8.2f  p90 %8.2f\n", name, v.size(),
                quantile(v, 0.1), quantile(v, 0.25), quantile(v, 0.5), quantile(v, 0.75), quantile(v, 0.9));
}

void histogram(const char* name, const std::vector<Jump>& jumps) {
    const double edges[] = {0, 1, 5, 10, 20, 50, 100, 1e9};
    int32_t counts[8] = {};
    for (const Jump& j : jumps) {
        if (j.escaped) {
            ++counts[7];
            continue;
        }
        for (int i = 0; i < 7; ++i) {
            if (j.height >= edges[i] && j.height < edges[i + 1]) ++counts[i];
        }
    }
    const double n = jumps.empty() ? 1 : static_cast<double>(jumps.size());
    std::printf(
        "%-30s <1 %5.1f%%  1-5 %5.1f%%  5-10 %5.1f%%  10-20 %5.1f%%  20-50 %5.1f%%  50-100 %5.1f%%  >100 "
        "%5.1f%%  "
        "escaped %5.1f%%\n",
        name, 100 * counts[0] / n, 100 * counts[1] / n, 100 * counts[2] / n, 100 * counts[3] / n,
        100 * counts[4] / n, 100 * counts[5] / n, 100 * counts[6] / n, 100 * counts[7] / n);
}

}  // namespace

int main(int argc, char** argv) {
    int32_t seeds = 200, frames = 1200;
    bool list = false;
    int32_t positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0) {
            list = true;
        } else if (positional++ == 0) {
            seeds = std::atoi(argv[i]);
        } else {
            frames = std::atoi(argv[i]);
        }
    }
    platform::setTraceFunction([](const std::string&, const platform::PosInfos*) {});
    kestrune::registerEngineClasses();
    registerGameClasses();

    std::vector<Jump> jumps;
    for (int32_t s = 1; s <= seeds; ++s) measureSeed(s, frames, jumps);

    std::vector<Jump> free, blocked;
    std::vector<double> lossFree, lossBlocked, heights;
    for (const Jump& j : jumps) {
        if (list) {
            std::printf(
                "seed %4d frame %5d contacts %d%s d %6.2f launch %8.2f after step %8.2f height %8.2f%s\n",
                j.seed, j.frame, j.contacts, j.blocked ? " blocked" : "", j.launchDistance, j.launch,
                j.afterStep, j.height, j.escaped ? " escaped" : "");
        }
        (j.blocked ? blocked : free).push_back(j);
        (j.blocked ? lossBlocked : lossFree).push_back(j.launch - j.afterStep);
        if (!j.escaped) heights.push_back(j.height);
    }
    std::printf("%zu jumps from the ground over %d seeds of %d updates; %zu blocked by a second surface\n",
                jumps.size(), seeds, frames, blocked.size());
    summary("step loss px/s, free", lossFree);
    summary("step loss px/s, blocked", lossBlocked);
    summary("height px (not escaped)", heights);
    histogram("all jumps", jumps);
    histogram("free jumps", free);
    histogram("blocked jumps", blocked);
    return 0;
}
