// An engine whose init throws: start-up must end with the "Error" report and exit code -1.
#include <memory>
#include <stdexcept>

#include "game/GameClasses.h"
#include "kestrune/engine/Engine.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace {
class ThrowingMain : public kestrune::Engine {
public:
    static void main() { kestrune::Engine::create<ThrowingMain>(); }
    void init() override { throw std::runtime_error("init failed on purpose"); }
};
}  // namespace

void registerGameClasses() {
    auto& main = platform::ClassRegistry::instance().add<ThrowingMain>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &ThrowingMain::main;
}
