/*
 * Builds the configuration, opens the application with its stage and preloader, then hands control
 * to a game class found by name. Control passes from main to create, and from there through the
 * preloader's completion callback to init and start, after which create stays in the event loop
 * and returns its exit code. The steps share the static config and preloader, so config has to be
 * filled before create dereferences it. registerAppClasses belongs before start, because
 * Assets::initialize makes the asset catalogue by its registered name.
 */
#include "kestrune/app/ApplicationMain.h"

#include <algorithm>
#include <stdexcept>

#include "kestrune/app/AssetSetup.h"
#include "kestrune/app/Preloader.h"
#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/sdl/Application.h"

std::shared_ptr<platform::Record> ApplicationMain::config;
std::unique_ptr<platform::PreloaderDriver> ApplicationMain::preloader;

namespace {
std::unique_ptr<platform::Application>& application() {
    // Made on first use and kept until the process exits, because Lib::application holds just a
    // raw pointer to the object.
    static std::unique_ptr<platform::Application> app;
    return app;
}
}  // namespace

// Returned by value, so a caller may change its copy freely: GameConfig::record overwrites ten of
// these fields and leaves the rest, such as "orientation", at the values set here.
platform::Record ApplicationMain::makeConfig() {
    platform::Record r;
    r.set("antialiasing", 0)
        .set("background", 0x333333)
        .set("borderless", false)
        .set("company", std::string())
        .set("depthBuffer", false)
        .set("file", std::string("Main"))
        .set("fps", 60)
        .set("fullscreen", false)
        .set("height", 480)
        .set("orientation", std::string("landscape"))
        .set("packageName", std::string("com.kestrune.gravelorn"))
        .set("resizable", true)
        .set("stencilBuffer", false)
        .set("title", std::string("Gravelorn"))
        .set("version", std::string("1.0.0"))
        .set("vsync", true)
        .set("width", 640);
    return r;
}

int ApplicationMain::main() {
    config = std::make_shared<platform::Record>(makeConfig());
    return create();
}

int ApplicationMain::create() {
    auto& app = application();
    app = std::make_unique<platform::Application>();
    app->create(*config);
    platform::Lib::application = app.get();

    // at throws std::out_of_range if the application opened no window, so the stage is not built
    // from a missing one.
    const platform::Window& w = app->windows().at(0);
    auto stage = std::make_shared<platform::Stage>(w.width, w.height,
                                                   static_cast<uint32_t>(config->getInt("background")));
    platform::Lib::setStage(stage);
    // The current root has to hang on the stage before the preloader runs, because start reaches
    // the stage through it.
    stage->addChild(platform::Lib::get_current());
    app->addModule(stage);

    preloader = std::make_unique<platform::PreloaderDriver>(std::make_shared<kestrune::Preloader>());
    // init clears preloader while the driver is still running its completion: the driver is
    // kept alive here until create returns.
    std::unique_ptr<platform::PreloaderDriver> running;
    // Set before driver->create, so that a completion during that call already finds its handler.
    preloader->onComplete = [&running] {
        running = std::move(preloader);
        init();
    };
    // The completion may empty preloader while driver->create is still on the stack, so the call
    // goes through a plain pointer.
    platform::PreloaderDriver* driver = preloader.get();
    driver->create(*config);
    running.reset();

    int code = app->exec();
    return code;
}

void ApplicationMain::init() {
    int loaded = 0;
    int total = 0;
    preloader.reset();
    if (loaded == total) start();
}

void ApplicationMain::start() {
    const platform::ClassInfo* mainClass = platform::ClassRegistry::instance().find("Main");
    bool hasMain = mainClass && std::find(mainClass->staticMembers.begin(), mainClass->staticMembers.end(),
                                          "main") != mainClass->staticMembers.end();

    // Comes before the game's entry, which may ask for assets straight away.
    platform::Assets::initialize();

    // staticMembers decides the branch and staticCalls supplies the function, so a "Main" class
    // has to fill both for its entry to run.
    if (hasMain) {
        auto it = mainClass->staticCalls.find("main");
        if (it != mainClass->staticCalls.end()) it->second();
    } else {
        // The fallback document class, created by name.
        const platform::ClassInfo* doc = platform::ClassRegistry::instance().find("DocumentClass");
        if (!doc || !doc->create) {
            // Nothing would ever be shown: an empty window until it is closed.
            throw std::runtime_error(
                "Nothing to start: no class \"Main\" with a static \"main\" and no \"DocumentClass\" is "
                "registered (start the game with kestrune::run<YourEngine>, or register your engine class as "
                "\"Main\" with staticMembers {\"main\"} and staticCalls[\"main\"])");
        }
        std::shared_ptr<platform::Object> obj = doc->create();
        // An object that is not a DisplayObject is not added to the root and is released when this
        // branch ends.
        if (auto d = std::dynamic_pointer_cast<platform::DisplayObject>(obj))
            platform::Lib::get_current()->addChild(d);
    }

    // Sent after the entry has run, so that listeners added there receive this first "resize".
    platform::Stage* stage = platform::Lib::get_current()->get_stage();
    if (stage) {
        platform::Event e(platform::Event::RESIZE, false, false);
        stage->dispatchEvent(e);
    }
}

void registerAppClasses() {
    auto& reg = platform::ClassRegistry::instance();
    reg.add<ApplicationMain>("ApplicationMain").staticMembers = {"config", "preloader", "main",
                                                                 "create", "init",      "start"};
    reg.add<NMEPreloader>("NMEPreloader");
    reg.add<kestrune::Preloader>("com.kestrune.Preloader");
    registerAssetClasses();
}
