// The process entry: process set-up, class registration, the ordered static-initialiser pass,
// then ApplicationMain. Anything that escapes ends the program with the "Error" box and -1.
#include <cstdio>
#include <exception>

#include "app/ApplicationMain.h"
#include "app/AssetSetup.h"
#include "engine/EngineClasses.h"
#include "game/GameClasses.h"
#include "platform/runtime/Args.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/GeneralRandom.h"
#include "platform/sdl/Application.h"

int main(int argc, char** argv) {
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    platform::GeneralRandom::seedFromProcess();
    platform::Args::set(argc, argv);
    try {
        registerEmbeddedResources();
        registerAppClasses();
        kestrune::registerEngineClasses();
        registerGameClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
        return ApplicationMain::main();
    } catch (const std::exception& e) {
        platform::showFatalError(e.what());
    } catch (...) {
        platform::showFatalError("Unknown error");
    }
    return -1;
}
