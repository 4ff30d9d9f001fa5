#pragma once
// The game's application class: the engine subclass that the start-up's "Main" names. It owns
// the black-hole effect through which every frame reaches the window, and starts the game scene.
#include <memory>

#include "kestrune/engine/Engine.h"

class PostProcess;

class Main : public kestrune::Engine {
public:
    using kestrune::Engine::Engine;

    // The static entry: constructs the engine, which reaches the stage at once.
    static void main();

    // Null until init; the same effect for the rest of the program afterwards.
    std::shared_ptr<PostProcess> blackHole;

    void init() override;
    void render() override;
    void resize() override;
};
