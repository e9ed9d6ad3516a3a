// Drawing one frame with our canvas, the window's compositor where its GL would be
// drawn by the processor: the same scenes and frames as sdl_render_bench.cpp draws with
// SDL's software renderer, in the window's byte order (BGRA), pictures trimmed.

#include "backends/native/SoftwareCanvas.h"
#include "bench/BenchEngine.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/activities/Scene_DressUp.h"
#include "scenes/activities/Scene_MakeUp.h"
#include "scenes/activities/Scene_Photo.h"
#include "scenes/front/Scene_Home.h"
#include "scenes/front/Scene_Selection.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

using Factory = bench::SceneFactory;

// Settles the scene, then draws that one moment again and again. The director is never stepped
// inside the loop, so the timing covers building the list and compositing it, but no game logic.
// `frames` is a total when there are no taps, and the steps that follow them when there are.
void canvasScene(benchmark::State& state, Factory make, int frames = 300, std::vector<eng::Vec2> taps = {}) {
    eng::Engine engine(bench::engineConfig());
    bench::settleScene(engine, make, frames, taps);
    const eng::Size design = engine.director().designSize();
    // One canvas pixel per design unit. Declared after the engine whose textures it is given, the
    // canvas is destroyed before it.
    eng::SoftwareCanvas canvas(engine.textures(), design, static_cast<int>(design.width),
                               static_cast<int>(design.height), eng::SoftwareCanvas::Order::Bgra);
    eng::DrawList list;
    engine.director().buildDrawList(list);
    canvas.render(list); // decodes the pictures once
    for (auto _ : state) {
        // The list is rebuilt although the scene stands still, because a running game pays for
        // that every frame too.
        engine.director().buildDrawList(list);
        canvas.render(list);
        benchmark::DoNotOptimize(canvas.pixels().data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}

// With the defaults the scene runs 120 + 180 = 300 steps, 5 s, before it is drawn.
void BM_CanvasHome(benchmark::State& s) {
    canvasScene(s, &Scene_Home::createScene);
}
void BM_CanvasSelection(benchmark::State& s) {
    canvasScene(s, &Scene_Selection::createScene);
}
void BM_CanvasDressUp(benchmark::State& s) {
    canvasScene(s, &Scene_DressUp::createScene);
}
void BM_CanvasDressUpDressFlying(benchmark::State& s) {
    // The first tap opens the category, the second picks the dress; 30 more steps, 0.5 s, leave it
    // in mid-flight.
    canvasScene(s, &Scene_DressUp::createScene, 30, {{80, 898}, {560, 898}});
}
void BM_CanvasDressUpNecklaceTurning(benchmark::State& s) {
    // Another category but the same item position; stopping after 8 steps, about 0.13 s, catches
    // the necklace while it still turns.
    canvasScene(s, &Scene_DressUp::createScene, 8, {{80, 748}, {560, 898}});
}
void BM_CanvasMakeUp(benchmark::State& s) {
    canvasScene(s, &Scene_MakeUp::createScene);
}
void BM_CanvasPhoto(benchmark::State& s) {
    canvasScene(s, &Scene_Photo::createScene);
}
BENCHMARK(BM_CanvasHome)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasDressUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasDressUpDressFlying)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasDressUpNecklaceTurning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasMakeUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasPhoto)->Unit(benchmark::kMillisecond);

} // namespace
