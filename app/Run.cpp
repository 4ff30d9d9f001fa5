#include "kestrune/app/Run.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "kestrune/app/ApplicationMain.h"
#include "kestrune/app/AssetSetup.h"
#include "kestrune/engine/EngineClasses.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/os/System.h"
#include "kestrune/platform/runtime/Args.h"
#include "kestrune/platform/runtime/GeneralRandom.h"
#include "kestrune/platform/sdl/Application.h"

#ifdef KESTRUNE_KEEP_LOADED
#include <dlfcn.h>

#include <string>

// Sanitizer builds only. SDL's desktop-services connection keeps its buffers until the process
// ends, by design: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {
// The GL driver modules that the build names stay loaded until the process ends, so that the
// leak check at exit still reaches the memory their globals hold.
void keepDriverModulesLoaded() {
    const std::string modules = KESTRUNE_KEEP_LOADED;
    for (std::size_t start = 0; start < modules.size();) {
        std::size_t end = modules.find(':', start);
        if (end == std::string::npos) end = modules.size();
        dlopen(modules.substr(start, end - start).c_str(), RTLD_NOW | RTLD_NODELETE);
        start = end + 1;
    }
}
}  // namespace
#endif

namespace kestrune {

int runProgram(int argc, char** argv, void (*registerClasses)(), const GameConfig* config) {
    platform::os::tuneAllocator();
#ifdef KESTRUNE_KEEP_LOADED
    keepDriverModulesLoaded();
#endif
    platform::os::attachConsole();
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    platform::GeneralRandom::seedFromProcess();
    platform::Args::set(argc, argv);
    try {
        registerEmbeddedResources();
        registerAppClasses();
        registerEngineClasses();
        if (registerClasses) registerClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
        if (!config) return ApplicationMain::main();
        ApplicationMain::config = std::make_shared<platform::Record>(config->record());
        return ApplicationMain::create();
    } catch (const std::exception& e) {
        platform::showFatalError(e.what());
    } catch (...) {
        platform::showFatalError("Unknown error");
    }
    return -1;
}

void quit() {
    if (platform::Lib::application) platform::Lib::application->quit();
}

}  // namespace kestrune
