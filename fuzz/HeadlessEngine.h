#pragma once
// An engine on a stage without a window, made once for a fuzz target's whole run: every picture
// the engine asks for is a small opaque sheet, and the engine's default font is the pixel font
// of the source tree, served as a font asset the way the embedded assets serve it.
#include <cstdint>
#include <memory>
#include <string>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/platform/app/AssetLibrary.h"
#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/text/Font.h"
#include "kestrune/platform/text/FontRegistry.h"

namespace fuzzing {

class HeadlessEngine {
public:
    static void start(kestrune::RenderMode mode) { static HeadlessEngine engine(mode); }

private:
    explicit HeadlessEngine(kestrune::RenderMode mode) {
        kestrune::registerEngineClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
        stage_ = std::make_shared<platform::Stage>(640, 480, 0x333333);
        platform::Lib::setStage(stage_);
        stage_->addChild(platform::Lib::get_current());
        engine_ = kestrune::Engine::create<kestrune::Engine>(640, 480, 60, false, mode);
        kestrune::Kes::setBitmapLoader([](const std::string&) {
            return std::make_shared<platform::BitmapData>(64, 32, true, 0xFF8040C0u);
        });
        platform::Assets::registerLibrary("default", std::make_shared<FontLibrary>());
        auto font = std::make_shared<platform::Font>();
        font->fontName = "04b03";
        font->__fontPath = kestrune::Kes::defaultFont;
        platform::FontRegistry::registerFont(font);
    }

    class FontLibrary : public platform::AssetLibrary {
    public:
        bool exists(const std::string& id, const platform::AssetTypeName& type) override {
            return id == kestrune::Kes::defaultFont && (!type || *type == platform::AssetType::FONT);
        }
        std::shared_ptr<platform::Font> getFont(const std::string& id) override {
            if (id != kestrune::Kes::defaultFont) return nullptr;
            return platform::Font::fromFile(std::string(KESTRUNE_SOURCE_DIR "/assets/") + id);
        }
    };

    std::shared_ptr<platform::Stage> stage_;
    std::shared_ptr<kestrune::Engine> engine_;
};

}  // namespace fuzzing
