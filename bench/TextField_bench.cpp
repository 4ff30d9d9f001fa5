// A 100-character text field at size 16, laid out and drawn into a bitmap as a Text does on every
// change (glyphs come from the cache after the first round), beside drawing its finished picture
// alone. Run from the source tree: build/release/bench/kestrune_bench --benchmark_filter=Text
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/TextField.h"
#include "kestrune/platform/text/FontRegistry.h"

namespace {

const char* kText =
    "The quick brown fox jumps over the lazy dog. 0123456789 Pack my box with five dozen liquor jugs!!";

constexpr const char* kNoFont =
    "the font assets/font/04B_03__.ttf was not found: run from the source tree or set KESTRUNE_SOURCE";

// Null when the font cannot be found: a field without its font lays out nothing, and the
// benchmark would time an empty picture.
std::shared_ptr<platform::TextField> makeField() {
    if (!platform::FontRegistry::find("04b03")) {
        const char* source = std::getenv("KESTRUNE_SOURCE");  // the source tree; else run from it
        auto font =
            platform::Font::fromFile(std::string(source ? source : ".") + "/assets/font/04B_03__.ttf");
        if (!font) return nullptr;
        font->fontName = "04b03";
        platform::FontRegistry::registerFont(font);
    }
    auto f = std::make_shared<platform::TextField>();
    f->set_defaultTextFormat(platform::TextFormat("04b03", 16, 0xFFFFFF));
    f->set_width(800);
    f->set_height(24);
    return f;
}

void BM_TextPictureDrawBaseline(benchmark::State& state) {
    auto f = makeField();
    if (!f) {
        state.SkipWithError(kNoFont);
        return;
    }
    f->set_text(kText);
    platform::BitmapData target(800, 24, true, 0);
    for (auto _ : state) {
        target.fillRect(target.get_rect(), 0);
        target.draw(*f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextPictureDrawBaseline);

void BM_TextLayoutAndDraw(benchmark::State& state) {
    auto f = makeField();
    if (!f) {
        state.SkipWithError(kNoFont);
        return;
    }
    platform::BitmapData target(800, 24, true, 0);
    int round = 0;
    for (auto _ : state) {
        f->set_text(kText + std::string(round++ & 1 ? "." : ""));  // a change every round
        target.fillRect(target.get_rect(), 0);
        target.draw(*f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextLayoutAndDraw);

}  // namespace
