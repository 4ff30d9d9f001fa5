/*
 * Enters the game's classes in the one shared class registry under string names, adding a factory,
 * static call or static initialiser where a class needs one.
 */
#include "game/GameClasses.h"

#include "game/DocumentClass.h"
#include "game/Global.h"
#include "game/Main.h"
#include "game/PostProcess.h"
#include "game/Shader.h"
#include "game/entities/Planet.h"
#include "game/entities/Player.h"
#include "game/scenes/GameScene.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

void registerGameClasses() {
    auto& reg = platform::ClassRegistry::instance();
    auto& main = reg.add<Main>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &Main::main;
    auto& doc = reg.add<DocumentClass>("DocumentClass");
    // attach() runs once a shared_ptr owns the object, so creating by this name gives an instance
    // that is already attached.
    doc.create = [] {
        auto d = std::make_shared<DocumentClass>();
        d->attach();
        return std::static_pointer_cast<platform::Object>(d);
    };

    // The post-processing effect and its shader program.
    reg.add<PostProcess>("PostProcess");
    reg.add<Shader>("Shader");

    // The scene, its entities and the planets' shared material.
    reg.add<scenes::GameScene>("scenes.GameScene");
    reg.add<entities::Player>("entities.Player").create = [] { return std::make_shared<entities::Player>(); };
    reg.add<entities::Planet>("entities.Planet");
    // Stores the function without calling it: the material is made when the registry runs its
    // static initialisers, so registration has to come first.
    reg.add<Global>("Global").initStatics = &Global::initStatics;
}
