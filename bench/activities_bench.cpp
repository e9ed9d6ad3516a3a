// One frame of each item activity while an item flies onto the girl or the photo.

#include "app/AppDelegate.h"
#include "backends/native/NativeServices.h"
#include "bench/BenchEngine.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/activities/Scene_DressUp.h"
#include "scenes/activities/Scene_MakeUp.h"
#include "scenes/activities/Scene_Photo.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

// Times one frame of an activity scene, a director step plus the building of its drawing list,
// while taps keep items flying. The loop opens a category and picks an item every 60 measured
// frames, with the clock stopped, so only the flight is measured. Each benchmark below supplies a
// scene factory and the button positions that suit its layout.
struct Activity {
    std::function<std::unique_ptr<eng::Scene>()> make;
    // Must not be empty, nor may the items: both sizes are divisors in the loop.
    std::vector<eng::Vec2> categories; // category buttons
    std::vector<eng::Vec2> freeItems;  // the two free item buttons of an open category
};

void frameWhileItemFlies(benchmark::State& state, const Activity& a) {
    eng::EngineConfig c;
    native::addNativeReaders(c.services);
    c.designSize = app::kDesignSize;
    c.assetsDir = MAKEOVER_ASSETS_DIR;
    c.seed = 1;
    eng::Engine engine(c);
    eng::Director& d = engine.director();
    d.runWithScene(a.make());
    // 120 steps of 1/60 s are 2 s, enough for the slide-ins to end before the first tap.
    for (int i = 0; i < 120; ++i) d.step(1.0 / 60);
    eng::DrawList list;
    std::size_t round = 0;
    int frame = 0;
    for (auto _ : state) {
        // Every second a new item of the next category takes off.
        if (frame++ % 60 == 0) {
            // The two taps step the director four times, which would otherwise count towards this
            // one frame.
            state.PauseTiming();
            bench::tap(d, a.categories[round % a.categories.size()]);
            // The item changes only after a full pass over the categories: with five categories
            // and two items, round 7 taps category 2 and item 1, and round 10 starts over.
            bench::tap(d, a.freeItems[(round / a.categories.size()) % a.freeItems.size()]);
            ++round;
            state.ResumeTiming();
        }
        d.step(1.0 / 60);
        d.buildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    // Counts the last frame's quads, not an average.
    state.counters["quads"] = static_cast<double>(list.quads.size());
}

void BM_DressUpFrame(benchmark::State& s) {
    frameWhileItemFlies(s, {&Scene_DressUp::createScene,
                            {{80, 898}, {80, 748}, {80, 598}, {80, 448}, {80, 298}},
                            {{560, 898}, {560, 748}}});
}
BENCHMARK(BM_DressUpFrame);

void BM_MakeUpFrame(benchmark::State& s) {
    frameWhileItemFlies(s, {&Scene_MakeUp::createScene,
                            {{80, 148}, {220, 148}, {360, 148}, {530, 148}},
                            {{540, 868}, {540, 768}}});
}
BENCHMARK(BM_MakeUpFrame);

void BM_PhotoFrame(benchmark::State& s) {
    frameWhileItemFlies(s, {&Scene_Photo::createScene,
                            {{100, 108}, {240, 108}, {380, 108}, {520, 108}},
                            {{80, 218}, {180, 218}}});
}
BENCHMARK(BM_PhotoFrame);

} // namespace
