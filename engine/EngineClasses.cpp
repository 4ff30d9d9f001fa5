#include "engine/EngineClasses.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Kes.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Tweener.h"
#include "engine/Tween.h"
#include "engine/TweenType.h"
#include "engine/tweens/TweenEvent.h"
#include "engine/tweens/misc/Alarm.h"
#include "engine/tweens/misc/MultiVarTween.h"
#include "engine/utils/Ease.h"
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

    reg.add<TweenType>("com.kestrune.TweenType");
    reg.add<tweens::TweenEvent>("com.kestrune.tweens.TweenEvent");
    reg.add<Tween>("com.kestrune.Tween");
    reg.add<tweens::misc::MultiVarTween>("com.kestrune.tweens.misc.MultiVarTween");
    reg.add<tweens::misc::Alarm>("com.kestrune.tweens.misc.Alarm");
    reg.add<utils::Ease>("com.kestrune.utils.Ease").initStatics = &utils::Ease::initStatics;
}

}  // namespace kestrune
