#pragma once
// The game's application class: the engine subclass that the start-up's "Main" names.
#include "engine/Engine.h"

class Main : public kestrune::Engine {
public:
    using kestrune::Engine::Engine;

    // The static entry: constructs the engine, which reaches the stage at once.
    static void main();

    void init() override;
};
