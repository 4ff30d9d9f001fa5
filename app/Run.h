#pragma once
// Running a game: kestrune::run<MyGame>(argc, argv, config) does the whole start-up and returns
// the exit code for main. MyGame derives from kestrune::Engine; it is registered as the class
// "Main" with a static "main" that creates it, after the engine's and the start-up's classes.
//
//     class MyGame : public kestrune::Engine {
//     public:
//         using kestrune::Engine::Engine;
//         void init() override { kestrune::Kes::set_scene(std::make_shared<MyScene>()); }
//     };
//     int main(int argc, char** argv) {
//         kestrune::GameConfig config;
//         config.title = "My game";
//         return kestrune::run<MyGame>(argc, argv, config);
//     }
#include <optional>
#include <type_traits>

#include "kestrune/app/GameConfig.h"
#include "kestrune/engine/Engine.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace kestrune {

// The start-up in its order: process set-up, the embedded resource table, the start-up's and the
// engine's classes, then registerClasses (the game's, with its "Main"), every static
// initialiser, then the application with config's record (the default record when config is
// null) until its window closes. Anything that escapes shows the "Error" box and gives -1.
int runProgram(int argc, char** argv, void (*registerClasses)(), const GameConfig* config = nullptr);

// Registers Game as "Main", whose static "main" creates it: with the configuration's frame rate,
// time step and render mode when it takes the engine's constructor arguments, otherwise with
// its own constructor without arguments.
template <class Game>
void registerMain(const GameConfig& config) {
    static_assert(std::is_base_of_v<Engine, Game>, "the game's class derives from kestrune::Engine");
    static GameConfig made;
    made = config;
    platform::ClassInfo& info = platform::ClassRegistry::instance().add<Game>("Main");
    info.staticMembers = {"main"};
    info.staticCalls["main"] = [] {
        if constexpr (std::is_constructible_v<Game, int32_t, int32_t, double, bool,
                                              std::optional<RenderMode>>) {
            Engine::create<Game>(0, 0, made.fps, made.fixed, made.renderMode);
        } else {
            Engine::create<Game>();
        }
    };
}

// Ends the event loop once the current frame is done: run then returns 0, as when the window is
// closed.
void quit();

template <class Game>
int run(int argc, char** argv, const GameConfig& config = {}) {
    static const GameConfig* current = nullptr;
    current = &config;
    return runProgram(
        argc, argv, [] { registerMain<Game>(*current); }, &config);
}

}  // namespace kestrune
