// One frame of the tools game while tools fly to their boxes and the column turns.

#include "bench/BenchEngine.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/minigames/miniPlay3.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kFrame = 1.0 / 60;

void BM_ToolsGameFrame(benchmark::State& state) {
    eng::Engine engine(bench::engineConfig());
    eng::Director& d = engine.director();
    d.runWithScene(miniPlay3::createScene());
    eng::DrawList list;
    int frame = 0;
    for (auto _ : state) {
        // A swipe every half second, to each side in turn; a fresh game before time is up.
        if (++frame % 1500 == 0) {
            state.PauseTiming();
            d.replaceScene(miniPlay3::createScene(), 0);
            d.step(kFrame);
            state.ResumeTiming();
        } else if (frame % 30 == 0) {
            d.queueTouch(eng::TouchPhase::Began, {320, 408});
            d.step(kFrame);
            d.queueTouch(eng::TouchPhase::Moved, {frame % 60 == 0 ? 90.0f : 550.0f, 548});
            d.queueTouch(eng::TouchPhase::Ended, {frame % 60 == 0 ? 90.0f : 550.0f, 548});
        }
        d.step(kFrame);
        d.buildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_ToolsGameFrame);

} // namespace
