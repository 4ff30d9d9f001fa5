#include "game/GameClasses.h"

#include "game/DocumentClass.h"
#include "game/Main.h"
#include "game/PostProcess.h"
#include "game/Shader.h"
#include "platform/runtime/ClassRegistry.h"

void registerGameClasses() {
    auto& reg = platform::ClassRegistry::instance();
    auto& main = reg.add<Main>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &Main::main;
    auto& doc = reg.add<DocumentClass>("DocumentClass");
    doc.create = [] {
        auto d = std::make_shared<DocumentClass>();
        d->attach();
        return std::static_pointer_cast<platform::Object>(d);
    };

    // The post-processing effect and its shader program.
    reg.add<PostProcess>("PostProcess");
    reg.add<Shader>("Shader");
}
