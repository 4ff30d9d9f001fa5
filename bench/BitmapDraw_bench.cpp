// CPU drawing of a 64 x 64 translucent bitmap into a 640 x 480 target: the merging copy, the
// matrix draw (translated, rotated, smoothed) and a Cairo circle, beside a plain row memcpy of the
// same pixels. Run: build/release/bench/kestrune_bench --benchmark_filter=Bitmap
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Sprite.h"

namespace {

using platform::BitmapData;
using platform::Matrix;

struct Scene {
    std::shared_ptr<BitmapData> target = std::make_shared<BitmapData>(640, 480, false, 0xFF202020);
    std::shared_ptr<BitmapData> sprite = std::make_shared<BitmapData>(64, 64, true, 0);
    // Alpha rises by 4 per column, from 0 at the left to 252 at the right, over one colour, so
    // blending meets clear, translucent and nearly opaque pixels.
    Scene() {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                sprite->setPixel32(x, y, (uint32_t((x * 4) & 0xFF) << 24) | 0x336699);
    }
};

void BM_BitmapMemcpyBaseline(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        // Offsets count pixels and the copy size counts bytes: row y lands at (100 + y) * 640 +
        // 100. Alpha is ignored here.
        for (int y = 0; y < 64; ++y)
            std::memcpy(s.target->data() + size_t(100 + y) * 640 + 100, s.sprite->data() + size_t(y) * 64,
                        64 * 4);
        // Makes the compiler treat the written pixels as read, so the copy is not optimized away.
        benchmark::ClobberMemory();
    }
    // Counts 4096 pixels per iteration, as the other benchmarks do, which keeps the rates
    // comparable.
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_BitmapMemcpyBaseline);

void BM_BitmapCopyPixelsMerge(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        s.target->copyPixels(*s.sprite, s.sprite->get_rect(), platform::Point(100, 100), true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_BitmapCopyPixelsMerge);

void BM_BitmapDrawTranslated(benchmark::State& state) {
    Scene s;
    Matrix m(1, 0, 0, 1, 100, 100);
    for (auto _ : state) {
        s.target->draw(*s.sprite, &m);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_BitmapDrawTranslated);

void BM_BitmapDrawRotated(benchmark::State& state) {
    Scene s;
    Matrix m;
    // Rotating first turns the sprite about its own corner; after the translation it covers about
    // x 99 to 186 and y 100 to 187, well inside the target.
    m.rotate(0.5);
    m.translate(130, 100);
    bool smooth = state.range(0) != 0;
    for (auto _ : state) {
        s.target->draw(*s.sprite, &m, nullptr, platform::BlendMode::NORMAL, nullptr, smooth);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
// Runs twice, with smoothing off and then on.
BENCHMARK(BM_BitmapDrawRotated)->Arg(0)->Arg(1);

void BM_BitmapDrawCairoCircle(benchmark::State& state) {
    Scene s;
    auto shape = std::make_shared<platform::Sprite>();
    shape->graphics->beginFill(0xFFFFFF, 0.5);
    // The circle fills the square from 100 to 164, where the copies land. The item count is that
    // of the square, not of the circle's smaller area.
    shape->graphics->drawCircle(132, 132, 32);
    for (auto _ : state) {
        s.target->draw(*shape);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_BitmapDrawCairoCircle);

}  // namespace
