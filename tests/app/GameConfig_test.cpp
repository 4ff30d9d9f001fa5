// A game's configuration: the start-up's record with the game's values, and the "Main" that
// kestrune::run registers for the game's engine class.
#include "kestrune/app/GameConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrune/app/ApplicationMain.h"
#include "kestrune/app/Run.h"
#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "support/HeadlessStage.h"

namespace {

TEST(GameConfig, TheRecordIsTheDefaultOneWithTheGamesValues) {
    kestrune::GameConfig c;
    c.title = "Box";
    c.width = 320;
    c.height = 200;
    c.fps = 30;
    c.background = 0x102030;
    c.resizable = false;
    c.fullscreen = true;
    c.vsync = false;
    c.packageName = "org.example.box";
    c.version = "0.1.0";
    platform::Record r = c.record();

    // The same fields in the same order as the default record, so nothing the application reads
    // is missing and no field is misspelt into a new one.
    std::vector<std::string> names, defaults;
    for (auto& f : r.fields()) names.push_back(f.first);
    const platform::Record standard = ApplicationMain::makeConfig();
    for (auto& f : standard.fields()) defaults.push_back(f.first);
    EXPECT_EQ(names, defaults);

    EXPECT_EQ(r.getString("title"), "Box");
    EXPECT_EQ(r.getInt("width"), 320);
    EXPECT_EQ(r.getInt("height"), 200);
    EXPECT_EQ(r.getInt("fps"), 30);
    EXPECT_EQ(r.getInt("background"), 0x102030);
    EXPECT_FALSE(r.getBool("resizable", true));
    EXPECT_TRUE(r.getBool("fullscreen"));
    EXPECT_FALSE(r.getBool("vsync", true));
    EXPECT_EQ(r.getString("packageName"), "org.example.box");
    EXPECT_EQ(r.getString("version"), "0.1.0");
}

class TakesEngineArguments : public kestrune::Engine {
public:
    using kestrune::Engine::Engine;
};

class MakesItself : public kestrune::Engine {
public:
    MakesItself() : Engine(0, 0, 25, false, kestrune::RenderMode::HARDWARE) {}
};

// The registered "Main" is what start-up runs: it creates the game's engine, which reaches the
// stage, with the configuration's frame rate and render mode unless the class chooses its own.
TEST(GameConfig, TheRegisteredMainCreatesTheEngineWithTheConfigurationsRate) {
    struct Case {
        const char* what;
        void (*registerMain)(const kestrune::GameConfig&);
        double rate;
        kestrune::RenderMode mode;
    };
    const Case cases[] = {
        {"engine arguments", &kestrune::registerMain<TakesEngineArguments>, 30, kestrune::RenderMode::BUFFER},
        {"own constructor", &kestrune::registerMain<MakesItself>, 25, kestrune::RenderMode::HARDWARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::HeadlessStage host;
        kestrune::GameConfig config;
        config.fps = 30;
        config.renderMode = kestrune::RenderMode::BUFFER;
        c.registerMain(config);
        ApplicationMain::start();
        EXPECT_NE(kestrune::Kes::engine, nullptr);
        EXPECT_EQ(kestrune::Kes::assignedFrameRate, c.rate);
        EXPECT_EQ(kestrune::Kes::renderMode, c.mode);
        if (kestrune::Kes::engine) platform::Lib::get_current()->removeChild(kestrune::Kes::engine);
        platform::ClassRegistry::instance().clear();
    }
}

}  // namespace
