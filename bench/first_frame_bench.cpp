// The first frame of an activity after its loading scene, drawn with SDL's software
// renderer: as before, pictures whole and all of them decoded in that frame; trimmed
// but still decoded then; and trimmed and prepared while the bar filled, as the
// window does now.

#include "app/AppDelegate.h"
#include "app/StoredKeys.h"
#include "backends/sdl/SdlRenderer.h"
#include "bench/BenchEngine.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/PicturePreloader.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "scenes/front/Scene_Loading.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <utility>

namespace {

// Arguments: trim pictures; prepare them ahead; the girl (0 dress-up, 1 make-up, 2 spa, 3 photo).
void BM_ActivityFirstFrame(benchmark::State& state) {
    const bool trimmed = state.range(0) != 0, ahead = state.range(1) != 0;
    const int girl = static_cast<int>(state.range(2));
    for (auto _ : state) {
        state.PauseTiming();
        {
            eng::Engine engine(bench::engineConfig());
            eng::Director& d = engine.director();
            engine.settings().setInt(keys::kCharacter, girl);
            d.runWithScene(Scene_Loading::createScene());
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 1096, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
            {
                sdl::SdlRenderer renderer(r, eng::Engine::get().textures(), app::kDesignSize);
                renderer.setTrimming(trimmed);
                eng::DrawList list;
                const std::uint64_t loading = d.runningScene()->serial();
                // The loading scene's frames, until the first that shows the activity.
                for (int frame = 0; frame < 60 * 10; ++frame) {
                    d.step(1.0 / 60);
                    d.buildDrawList(list);
                    if (list.scene != loading) break;
                    renderer.render(list);
                    if (ahead) engine.preloader().prepareSome(renderer, 0.004);
                }
                state.ResumeTiming();
                renderer.render(list);
                state.PauseTiming();
                state.counters["quads"] = static_cast<double>(list.quads.size());
                // What the renderer holds then: the loading scene's pictures, and the
                // activity's, all of them when prepared ahead.
                state.counters["textureMiB"] =
                    static_cast<double>(renderer.textureBytes()) / (1024.0 * 1024.0);
            }
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(surface);
        }
        state.ResumeTiming();
    }
}
void ways(benchmark::internal::Benchmark* b) {
    for (int girl = 0; girl < 4; ++girl)
        for (auto [trimmed, ahead] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}})
            b->Args({trimmed, ahead, girl});
}
BENCHMARK(BM_ActivityFirstFrame)
    ->ArgNames({"trimmed", "ahead", "girl"})
    ->Apply(ways)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
