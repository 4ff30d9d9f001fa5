// The start-up's create with the real window and preloader driver: the preloader is shown on the
// display root and gone again before the game's entry runs, all within create, before the loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrune/app/ApplicationMain.h"
#include "kestrune/app/AssetSetup.h"
#include "kestrune/app/Preloader.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/events/Event.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/sdl/Application.h"

namespace {

// Written by both the static entry and the listeners on the root, so it lives outside the test,
// which clears it before use.
std::vector<std::string> journal;

// Matches by type among the direct children of the root; a preloader nested deeper would not be
// found.
bool preloaderOnRoot() {
    for (const auto& child : platform::Lib::get_current()->children()) {
        if (std::dynamic_pointer_cast<kestrune::Preloader>(child)) return true;
    }
    return false;
}

class Entry : public platform::Object {
public:
    static void main() {
        // The journal is compared exactly at the end, so either suffix fails the test. A bare
        // "Main.main" shows that the preloader had left the root and its driver was released
        // before the entry ran.
        journal.push_back(std::string("Main.main") + (preloaderOnRoot() ? " with preloader" : "") +
                          (ApplicationMain::preloader ? " with driver" : ""));
        platform::Lib::application->quit();  // the loop ends before its first frame
    }
};

TEST(ApplicationMainCreate, ShowsAndRemovesThePreloaderThenRunsTheEntryBeforeTheLoop) {
    platform::Lib::reset();
    journal.clear();
    auto& reg = platform::ClassRegistry::instance();
    registerAppClasses();
    registerEmbeddedResources();
    auto& info = reg.add<Entry>("Main");
    info.staticMembers = {"main"};
    info.staticCalls["main"] = &Entry::main;
    auto root = platform::Lib::get_current();
    // The listeners sit on the root, so the event's target is checked to keep other display
    // objects out of the journal.
    auto log = [](const char* what) {
        return [what](platform::Event& e) {
            if (dynamic_cast<kestrune::Preloader*>(e.target)) journal.push_back(what);
        };
    };
    root->addEventListener(platform::Event::ADDED, log("preloader shown"));
    root->addEventListener(platform::Event::REMOVED, log("preloader removed"));

    ApplicationMain::config = std::make_shared<platform::Record>(ApplicationMain::makeConfig());
    EXPECT_EQ(ApplicationMain::create(), 0);

    EXPECT_EQ(journal, (std::vector<std::string>{"preloader shown", "preloader removed", "Main.main"}));
    EXPECT_FALSE(preloaderOnRoot());
    EXPECT_EQ(ApplicationMain::preloader, nullptr);
    // The registry and the display root are shared by the whole process; clearing them keeps this
    // test's "Main" from reaching later tests.
    reg.clear();
    platform::Lib::reset();
}

}  // namespace
