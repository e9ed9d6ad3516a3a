// Drawing one frame with SDL's software renderer, and the texture memory each scene holds.

#include "app/SceneFactory.h"
#include "backends/sdl/SdlRenderer.h"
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

namespace {

using Factory = std::function<std::unique_ptr<eng::Scene>()>;

// A scene run for `frames` (past its slide-ins), drawn offscreen.
void drawScene(benchmark::State& state, Factory make, int frames = 300) {
    eng::EngineConfig c;
    c.assetsDir = MAKEOVER_ASSETS_DIR;
    c.seed = 1;
    eng::Engine engine(c);
    engine.director().runWithScene(make());
    for (int i = 0; i < frames; ++i) engine.director().step(1.0 / 60);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 1096, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        sdl::SdlRenderer renderer(r, MAKEOVER_ASSETS_DIR);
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
BENCHMARK(BM_DrawSplash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawHome)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDailyBonus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLoading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDressUp)->Unit(benchmark::kMillisecond);
void BM_DrawMakeUp(benchmark::State& s) {
    drawScene(s, &Scene_MakeUp::createScene);
}
void BM_DrawPhoto(benchmark::State& s) {
    drawScene(s, &Scene_Photo::createScene);
}
BENCHMARK(BM_DrawMakeUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPhoto)->Unit(benchmark::kMillisecond);

} // namespace
