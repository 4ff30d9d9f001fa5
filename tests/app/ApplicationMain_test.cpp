/*
 * Drives ApplicationMain against a headless stage: first the fields and values of the
 * configuration record, then the choice start() makes between a class registered as "Main" and one
 * registered as "DocumentClass". StartupEngine's hooks append to one shared journal, so the order
 * of start-up steps can be compared as a list. The class registry and the current stage root
 * outlive a single test, so the tests that call start() clear the registry and take off the stage
 * whatever they put there.
 */
#include "kestrune/app/ApplicationMain.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "support/HeadlessStage.h"

namespace {

std::vector<std::string> journal;

class StartupEngine : public kestrune::Engine {
public:
    void init() override { journal.push_back("init"); }
    // Records the call before handing on to the base, so the engine's own resize work still
    // happens while it is being observed.
    void resize() override {
        journal.push_back("resize");
        kestrune::Engine::resize();
    }
    static void main() {
        journal.push_back("Main.main");
        engine = kestrune::Engine::create<StartupEngine>();
    }
    // Keeps the engine alive after main() returns and lets the test compare it with Kes::engine.
    // The test has to reset it.
    static std::shared_ptr<StartupEngine> engine;
};
std::shared_ptr<StartupEngine> StartupEngine::engine;

TEST(ApplicationMain, ConfigurationRecordInFieldOrder) {
    // The names are compared as a vector, so a field that is added, dropped or moved fails the
    // test even when its value is right.
    platform::Record r = ApplicationMain::makeConfig();
    std::vector<std::string> names;
    for (auto& f : r.fields()) names.push_back(f.first);
    EXPECT_EQ(names,
              (std::vector<std::string>{"antialiasing", "background", "borderless", "company", "depthBuffer",
                                        "file", "fps", "fullscreen", "height", "orientation", "packageName",
                                        "resizable", "stencilBuffer", "title", "version", "vsync", "width"}));
    EXPECT_EQ(r.getInt("width"), 640);
    EXPECT_EQ(r.getInt("height"), 480);
    EXPECT_EQ(r.getInt("background"), 0x333333);
    EXPECT_EQ(r.getString("title"), "Gravelorn");
    EXPECT_TRUE(r.getBool("resizable"));
    EXPECT_TRUE(r.getBool("vsync"));
}

TEST(ApplicationMain, StartRunsTheGameEntryThenTheFirstResize) {
    testing_support::HeadlessStage host;
    journal.clear();
    auto& reg = platform::ClassRegistry::instance();
    auto& info = reg.add<StartupEngine>("Main");
    // Two entries are needed: staticMembers says which names exist, staticCalls holds the function
    // to run.
    info.staticMembers = {"main"};
    info.staticCalls["main"] = &StartupEngine::main;

    ApplicationMain::start();

    // The engine reached the stage inside Main.main (its stage set-up resizes, then init runs),
    // and the start-up's own "resize" arrives after init.
    EXPECT_EQ(journal, (std::vector<std::string>{"Main.main", "resize", "init", "resize"}));
    EXPECT_EQ(kestrune::Kes::engine, StartupEngine::engine.get());
    platform::Lib::get_current()->removeChild(StartupEngine::engine);
    StartupEngine::engine.reset();
    reg.clear();
}

TEST(ApplicationMain, MainWithoutAStaticMainIsNotCalled) {
    testing_support::HeadlessStage host;
    journal.clear();
    auto& reg = platform::ClassRegistry::instance();
    auto& info = reg.add<StartupEngine>("Main");
    info.staticMembers = {"Main"};  // the check is exact and case-sensitive
    info.staticCalls["main"] = &StartupEngine::main;
    // With no DocumentClass either there is nothing to show: the error names both ways in.
    try {
        ApplicationMain::start();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("kestrune::run<YourEngine>"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(journal.empty());
    reg.clear();
}

TEST(ApplicationMain, WithoutAStaticMainTheDocumentClassIsShown) {
    testing_support::HeadlessStage host;
    auto shown = std::make_shared<platform::Sprite>();
    // The factory hands back the captured sprite, so the parent checked below belongs to the very
    // object that start() displayed.
    platform::ClassRegistry::instance().add<platform::Sprite>("DocumentClass").create = [shown] {
        return shown;
    };
    ApplicationMain::start();
    EXPECT_EQ(shown->get_parent(), platform::Lib::get_current().get());
    platform::Lib::get_current()->removeChild(shown);
    platform::ClassRegistry::instance().clear();
}

}  // namespace
