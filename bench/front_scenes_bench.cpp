// The cost of one frame of the home scene, and of building each front scene.

#include "app/SceneFactory.h"
#include "bench/BenchEngine.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/front/Scene_DailyBonus.h"
#include "scenes/front/Scene_Home.h"
#include "scenes/front/Scene_Loading.h"
#include "scenes/front/Scene_Selection.h"
#include "scenes/front/Scene_Splash.h"

#include <benchmark/benchmark.h>

namespace {

// One frame: queued input, timers, actions, transition, then the drawing list.
void BM_HomeFrame(benchmark::State& state) {
    eng::Engine engine(bench::engineConfig());
    eng::Director& d = engine.director();
    d.runWithScene(Scene_Home::createScene());
    for (int i = 0; i < 180; ++i) d.step(1.0 / 60); // past the slide-ins
    eng::DrawList list;
    int n = 0;
    for (auto _ : state) {
        // A touch on empty space every frame: dispatch walks every listener.
        d.queueTouch((n++ & 1) ? eng::TouchPhase::Ended : eng::TouchPhase::Began, {20, 1000});
        d.step(1.0 / 60);
        d.buildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_HomeFrame);

template <class Factory> void buildScene(benchmark::State& state, Factory make) {
    eng::Engine engine(bench::engineConfig());
    // Warm the picture-size and font caches as a running game would have them.
    { auto warm = make(); }
    for (auto _ : state) {
        auto scene = make();
        benchmark::DoNotOptimize(scene.get());
    }
}

void BM_BuildSplash(benchmark::State& s) {
    buildScene(s, &Scene_Splash::createScene);
}
void BM_BuildHome(benchmark::State& s) {
    buildScene(s, &Scene_Home::createScene);
}
void BM_BuildDailyBonus(benchmark::State& s) {
    buildScene(s, &Scene_DailyBonus::createScene);
}
void BM_BuildSelection(benchmark::State& s) {
    buildScene(s, &Scene_Selection::createScene);
}
void BM_BuildLoading(benchmark::State& s) {
    buildScene(s, &Scene_Loading::createScene);
}
BENCHMARK(BM_BuildSplash);
BENCHMARK(BM_BuildHome);
BENCHMARK(BM_BuildDailyBonus);
BENCHMARK(BM_BuildSelection);
BENCHMARK(BM_BuildLoading);

} // namespace
