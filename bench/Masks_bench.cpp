// Grid against grid over a full overlap that finds nothing (every cell of one grid solid, the
// other empty, half a pixel off whole cells), so every cell is visited. The baseline, measured
// in the same run, is a hand-written scan of the same cells for whole-cell-aligned grids: each
// solid cell looks at the two by two cells of the other grid under it.
// Run: build/release/bench/kestrune_bench --benchmark_filter=Grid
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/masks/Grid.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace {

constexpr int kCells = 128, kTile = 8;

void BM_GridAgainstGridScanBaseline(benchmark::State& state) {
    const std::vector<std::vector<bool>> a(kCells, std::vector<bool>(kCells, true));
    const std::vector<std::vector<bool>> b(kCells, std::vector<bool>(kCells, false));
    for (auto _ : state) {
        bool hit = false;
        for (int r = 1; r < kCells && !hit; ++r)
            for (int c = 1; c < kCells && !hit; ++c)
                hit = a[r][c] && (b[r - 1][c - 1] || b[r - 1][c] || b[r][c - 1] || b[r][c]);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_GridAgainstGridScanBaseline);

void BM_GridAgainstGrid(benchmark::State& state) {
    kestrune::registerEngineClasses();
    platform::ClassRegistry::instance().runStaticInitialisers();
    auto a = std::make_shared<kestrune::masks::Grid>(kCells * kTile, kCells * kTile, kTile, kTile);
    auto b = std::make_shared<kestrune::masks::Grid>(kCells * kTile, kCells * kTile, kTile, kTile);
    a->setRect(0, 0, kCells, kCells);
    auto ea = std::make_shared<kestrune::Entity>(0, 0), eb = std::make_shared<kestrune::Entity>(4.5, 4.5);
    ea->set_mask(a);
    eb->set_mask(b);
    for (auto _ : state) benchmark::DoNotOptimize(a->collide(*b));
}
BENCHMARK(BM_GridAgainstGrid);

}  // namespace
