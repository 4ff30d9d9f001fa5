// One update of a list of eight active children (a planet keeps one image per disc in a list),
// beside a hand-written loop over the same children that does not guard against a child changing
// the list, as the baseline.
// Run: build/release/bench/kestrune_bench --benchmark_filter=Graphiclist
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kestrune/engine/Graphic.h"
#include "kestrune/engine/graphics/Graphiclist.h"

namespace {

class Counter : public kestrune::Graphic {
public:
    Counter() { active = true; }
    int updates = 0;
    void update() override { ++updates; }
};

std::vector<std::shared_ptr<kestrune::Graphic>> children() {
    std::vector<std::shared_ptr<kestrune::Graphic>> c;
    for (int i = 0; i < 8; ++i) c.push_back(std::make_shared<Counter>());
    return c;
}

void BM_GraphiclistUpdateBaseline(benchmark::State& state) {
    const auto c = children();
    for (auto _ : state) {
        for (const auto& g : c) {
            if (g->active) g->update();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GraphiclistUpdateBaseline);

void BM_GraphiclistUpdate(benchmark::State& state) {
    kestrune::graphics::Graphiclist list(children());
    for (auto _ : state) {
        list.update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GraphiclistUpdate);

}  // namespace
