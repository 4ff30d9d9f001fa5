// A texture atlas: one picture holds two sprites; its description (files/atlas/sheet.xml, listed
// in the manifest like the picture) names their rectangles, and each is drawn as an Image.
#include <memory>

#include "kestrune/app/Kestrune.h"

using namespace kestrune;

class TextureAtlasExample : public Engine {
public:
    using Engine::Engine;
    void init() override {
        auto atlas = graphics::atlas::TextureAtlas::loadTexturePacker("atlas/sheet.xml");
        auto scene = std::make_shared<Scene>();
        auto red = std::make_shared<graphics::Image>(atlas->getRegion("red"));
        auto green = std::make_shared<graphics::Image>(atlas->getRegion("green"));
        // Scaled up, pixel art stays sharp without smoothing, and no region bleeds into its neighbour.
        for (const auto& image : {red, green}) {
            image->set_scale(4);
            image->smooth = false;
        }
        scene->addGraphic(red, 0, 160, 176);
        scene->addGraphic(green, 0, 352, 176);
        Kes::set_scene(scene);
    }
};

int main(int argc, char** argv) {
    GameConfig config;
    config.title = "Texture atlas";
    config.background = 0x000000;
    return run<TextureAtlasExample>(argc, argv, config);
}
