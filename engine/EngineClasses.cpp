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
#include "engine/utils/Input.h"
#include "engine/utils/Key.h"
#include "engine/utils/OUYA_GAMEPAD.h"
#include "engine/utils/PS3_GAMEPAD.h"
#include "engine/utils/XBOX_GAMEPAD.h"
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
    // Scenes and entities made by name; the entity placeholder; the input record and its constants.
    reg.find(typeid(Scene))->create = [] { return std::make_shared<Scene>(); };
    platform::ClassInfo& entity = *reg.find(typeid(Entity));
    entity.create = [] { return std::make_shared<Entity>(); };
    entity.initStatics = &Entity::initStatics;
    platform::ClassInfo either;
    either.name = "com.kestrune.ds.Either";
    reg.add(std::move(either));
    reg.add<utils::Input>("com.kestrune.utils.Input").initStatics = &utils::Input::initStatics;
    reg.add<utils::Key>("com.kestrune.utils.Key");
    reg.add<utils::PS3_GAMEPAD>("com.kestrune.utils.PS3_GAMEPAD");
    reg.add<utils::XBOX_GAMEPAD>("com.kestrune.utils.XBOX_GAMEPAD");
    reg.add<utils::OUYA_GAMEPAD>("com.kestrune.utils.OUYA_GAMEPAD");
}

}  // namespace kestrune
