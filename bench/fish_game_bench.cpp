// One frame of the fish game while the fish swim, the bubbles rise and the food comes
// and goes; a new game starts before the countdown ends.

#include "bench/BenchEngine.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/minigames/miniPlay7.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FishGameFrame(benchmark::State& state) {
    eng::Engine engine(bench::engineConfig());
    eng::Director& d = engine.director();
    d.runWithScene(miniPlay7::createScene());
    for (int i = 0; i < 180; ++i) d.step(1.0 / 60);
    eng::DrawList list;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % (50 * 60) == 0) {
            state.PauseTiming();
            d.runWithScene(miniPlay7::createScene());
            for (int i = 0; i < 180; ++i) d.step(1.0 / 60);
            state.ResumeTiming();
        }
        d.step(1.0 / 60);
        d.buildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_FishGameFrame);

} // namespace
