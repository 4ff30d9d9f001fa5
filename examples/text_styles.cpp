// Text with markup: tags name styles added to the text, each style a text format of its own.
#include <memory>

#include "kestrune/app/Kestrune.h"

using namespace kestrune;

class TextStyles : public Engine {
public:
    using Engine::Engine;
    void init() override {
        graphics::TextOptions options;
        options.size = 32;
        // Built with empty text, since the content comes later through set_richText, once the
        // styles its tags name are in place.
        auto text = std::make_shared<graphics::Text>("", 0, 0, 0, 0, &options);
        platform::TextFormat red;
        red.color = 0xFF4040;
        platform::TextFormat green;
        green.color = 0x40FF40;
        platform::TextFormat big;
        // Twice the base size of 32; this format sets no colour, as the two colour formats set no
        // size.
        big.size = 64;
        text->addStyle("red", red);
        text->addStyle("green", green);
        text->addStyle("big", big);
        // The tag names match those given to addStyle; "plain" stands outside any tag.
        text->set_richText("<red>RED</red> plain <green>GREEN</green>\n<big>BIG</big>");

        auto scene = std::make_shared<Scene>();
        scene->addGraphic(text, 0, 40, 120);
        Kes::set_scene(scene);
    }
};

int main(int argc, char** argv) {
    GameConfig config;
    config.title = "Text styles";
    config.background = 0x000000;
    return run<TextStyles>(argc, argv, config);
}
