// Drawing one frame with SDL's software renderer, and the texture memory each scene
// holds: pictures whole and always blended as before (trimmed:0), and trimmed to the
// box that shows with opaque ones unblended (trimmed:1).

#include "app/AppDelegate.h"
#include "app/SceneFactory.h"
#include "backends/sdl/SdlRenderer.h"
#include "bench/BenchEngine.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/activities/Scene_DressUp.h"
#include "scenes/activities/Scene_MakeUp.h"
#include "scenes/activities/Scene_Photo.h"
#include "scenes/front/Scene_DailyBonus.h"
#include "scenes/front/Scene_Home.h"
#include "scenes/front/Scene_Loading.h"
#include "scenes/front/Scene_Selection.h"
#include "scenes/front/Scene_Splash.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

using Factory = bench::SceneFactory;

// A scene run for `frames` (past its slide-ins) after `taps`, drawn offscreen.
void drawScene(benchmark::State& state, Factory make, int frames = 300, std::vector<eng::Vec2> taps = {}) {
    const bool trimmed = state.range(0) != 0;
    eng::Engine engine(bench::engineConfig());
    bench::settleScene(engine, make, frames, taps);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 1096, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        sdl::SdlRenderer renderer(r, eng::Engine::get().textures(), app::kDesignSize);
        renderer.setTrimming(trimmed);
        eng::DrawList list;
        engine.director().buildDrawList(list);
        renderer.render(list); // loads the pictures once
        for (auto _ : state) {
            engine.director().buildDrawList(list);
            renderer.render(list);
        }
        state.counters["quads"] = static_cast<double>(list.quads.size());
        state.counters["textureMiB"] = static_cast<double>(renderer.textureBytes()) / (1024.0 * 1024.0);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

// Half a second in: the splash leaves after 3 s.
void BM_DrawSplash(benchmark::State& s) {
    drawScene(s, &Scene_Splash::createScene, 30);
}
void BM_DrawHome(benchmark::State& s) {
    drawScene(s, &Scene_Home::createScene);
}
void BM_DrawDailyBonus(benchmark::State& s) {
    drawScene(s, &Scene_DailyBonus::createScene);
}
void BM_DrawSelection(benchmark::State& s) {
    drawScene(s, &Scene_Selection::createScene);
}
void BM_DrawLoading(benchmark::State& s) {
    drawScene(s, &Scene_Loading::createScene);
}
void BM_DrawDressUp(benchmark::State& s) {
    drawScene(s, &Scene_DressUp::createScene);
}
// Half-way through the flight of a dress onto her (1 s, growing from nothing).
void BM_DrawDressUpDressFlying(benchmark::State& s) {
    drawScene(s, &Scene_DressUp::createScene, 30, {{80, 898}, {560, 898}});
}
// A quarter of the way through the flight of a necklace, which turns as it flies.
void BM_DrawDressUpNecklaceTurning(benchmark::State& s) {
    drawScene(s, &Scene_DressUp::createScene, 8, {{80, 748}, {560, 898}});
}
BENCHMARK(BM_DrawSplash)->ArgName("trimmed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawHome)->ArgName("trimmed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDailyBonus)->ArgName("trimmed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSelection)->ArgName("trimmed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLoading)->ArgName("trimmed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDressUp)->ArgName("trimmed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDressUpDressFlying)->ArgName("trimmed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDressUpNecklaceTurning)->ArgName("trimmed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_DrawMakeUp(benchmark::State& s) {
    drawScene(s, &Scene_MakeUp::createScene);
}
void BM_DrawPhoto(benchmark::State& s) {
    drawScene(s, &Scene_Photo::createScene);
}
BENCHMARK(BM_DrawMakeUp)->ArgName("trimmed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPhoto)->ArgName("trimmed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
