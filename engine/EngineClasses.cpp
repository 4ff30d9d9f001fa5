#include "engine/EngineClasses.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Kes.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Tweener.h"
#include "platform/runtime/ClassRegistry.h"

namespace kestrune {

void registerEngineClasses() {
    auto& reg = platform::ClassRegistry::instance();
    reg.add<Kes>("com.kestrune.Kes").initStatics = &Kes::initStatics;
    reg.add<Engine>("com.kestrune.Engine");
    reg.add<Screen>("com.kestrune.Screen");
    reg.add<Tweener>("com.kestrune.Tweener");
    reg.add<Scene>("com.kestrune.Scene");
    reg.add<Entity>("com.kestrune.Entity");
}

}  // namespace kestrune
