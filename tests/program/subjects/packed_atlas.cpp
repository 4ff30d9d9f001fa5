// An engine in HARDWARE mode that shows sprites of the atlases a texture packer made
// (tests/engine/graphics/atlas/files, found through KESTRUNE_SOURCE): "post", trimmed and stored
// rotated, from the XML flavour at (100, 100) and from the Starling flavour at (200, 100), the
// Starling one mirrored at (300, 100), and "wide", trimmed, at (100, 200), over a 0x102030
// screen. It traces "shown" once the sprites have been drawn, and runs until its window closes.
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/TextureAtlas.h"
#include "kestrune/platform/image/Image.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/Trace.h"

namespace {

using kestrune::graphics::Image;
using kestrune::graphics::ImageType;
using kestrune::graphics::atlas::AtlasData;
using kestrune::graphics::atlas::TextureAtlas;

std::string folder() {
    const char* source = std::getenv("KESTRUNE_SOURCE");
    return std::string(source ? source : ".") + "/tests/engine/graphics/atlas/files/";
}

class AtlasScene : public kestrune::Scene {
public:
    void begin() override {
        TextureAtlas::setTextLoader([](const std::string& id) -> std::optional<std::string> {
            std::ifstream in(folder() + id, std::ios::binary);
            if (!in) return std::nullopt;
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        });
        for (const char* sheet : {"xml.png", "starling.png"}) {
            (void)AtlasData::create(platform::Image::fromFile(folder() + sheet)->buffer, std::string(sheet));
        }
        auto xml = TextureAtlas::loadTexturePacker("xml.xml");
        auto starling = TextureAtlas::loadTexturePacker("starling.xml");
        auto show = [&](const std::shared_ptr<TextureAtlas>& atlas, const char* name, double x, double y,
                        bool flipped) {
            auto image = std::make_shared<Image>(ImageType::fromAtlasRegion(atlas->getRegion(name)));
            image->smooth = false;
            image->set_flipped(flipped);
            addGraphic(image, 0, x, y);
        };
        show(xml, "post", 100, 100, false);
        show(starling, "post", 200, 100, false);
        show(starling, "post", 300, 100, true);
        show(xml, "wide", 100, 200, false);
    }
    void update() override {
        kestrune::Scene::update();
        if (++frames_ == 10) KES_TRACE("shown");
    }

private:
    int frames_ = 0;
};

class AtlasMain : public kestrune::Engine {
public:
    AtlasMain() : Engine(640, 480, 60, false, kestrune::RenderMode::HARDWARE) {}
    static void main() { kestrune::Engine::create<AtlasMain>(); }
    void init() override {
        kestrune::Kes::screen->set_color(0x102030);
        kestrune::Kes::set_scene(std::make_shared<AtlasScene>());
    }
};

}  // namespace

void registerGameClasses() {
    auto& main = platform::ClassRegistry::instance().add<AtlasMain>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &AtlasMain::main;
}
