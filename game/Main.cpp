#include "game/Main.h"

#include "game/PostProcess.h"
#include "game/scenes/GameScene.h"

void Main::main() { kestrune::Engine::create<Main>(); }

void Main::init() {
    blackHole = std::make_shared<PostProcess>("shaders/blackHole.glsl");
    blackHole->enable();
    set_scene(std::make_shared<scenes::GameScene>(blackHole));
}

void Main::render() {
    if (blackHole) blackHole->capture();
    kestrune::Engine::render();
}

void Main::resize() {
    kestrune::Engine::resize();
    // The engine resizes while it sets the stage up, before init has made the effect.
    if (blackHole) blackHole->rebuild();
}
