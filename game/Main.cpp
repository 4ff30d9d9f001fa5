#include "game/Main.h"

#include "engine/Kes.h"
#include "engine/Scene.h"

void Main::main() { kestrune::Engine::create<Main>(); }

void Main::init() { kestrune::Kes::set_scene(std::make_shared<kestrune::Scene>()); }
