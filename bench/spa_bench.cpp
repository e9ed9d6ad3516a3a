// One frame of the spa while a tool works by itself: the dryer drying the face (it
// moves, bobs and blows warm air while the drops fade) and the pin popping the spots.

#include "app/AppDelegate.h"
#include "backends/native/NativeServices.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "scenes/activities/Scene_Spa.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60;

void frames(eng::Director& d, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) d.step(kFrame);
}

// A finger put down at `from`, moved along to `to` for `seconds`, lifted there.
void drag(eng::Director& d, eng::Vec2 from, eng::Vec2 to, double seconds) {
    d.queueTouch(eng::TouchPhase::Began, from);
    d.step(kFrame);
    int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 1; i <= n; ++i) {
        d.queueTouch(eng::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / n));
        d.step(kFrame);
    }
    d.queueTouch(eng::TouchPhase::Ended, to);
    d.step(kFrame);
}

// The treatment of spa_treatment.txt up to the dryer's run, and on to the pin's.
void toDryerRun(eng::Director& d) {
    frames(d, 1.0);
    drag(d, {170, 248}, {170, 248}, 0);
    frames(d, 2.1);
    drag(d, {470, 198}, {330, 900}, 10);
    frames(d, 4.5);
    drag(d, {470, 248}, {330, 900}, 10);
    frames(d, 1.5);
    drag(d, {170, 248}, {300, 600}, 1);
}

void toPinRun(eng::Director& d) {
    toDryerRun(d);
    frames(d, 9.0);
    drag(d, {170, 198}, {300, 540}, 1);
}

// The tool showing `picture` is on its way by itself.
bool moving(eng::Director& d, const std::string& picture) {
    std::function<bool(eng::Node&)> find = [&](eng::Node& n) {
        auto* s = dynamic_cast<eng::Sprite*>(&n);
        if (s && s->picture() == picture) return n.runningActionCount() > 0;
        for (const auto& c : n.children())
            if (find(*c)) return true;
        return false;
    };
    return find(*d.runningScene());
}

void frameWhileToolRuns(benchmark::State& state, void (*reach)(eng::Director&), const char* tool) {
    eng::EngineConfig c;
    native::addNativeReaders(c.services);
    c.designSize = app::kDesignSize;
    c.assetsDir = MAKEOVER_ASSETS_DIR;
    c.seed = 1;
    eng::Engine engine(c);
    eng::Director& d = engine.director();
    d.runWithScene(Scene_Spa::createScene());
    reach(d);
    if (!moving(d, tool)) state.SkipWithError("the tool's run did not start");
    eng::DrawList list;
    for (auto _ : state) {
        d.step(kFrame);
        d.buildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}

// The dryer runs 5 s (300 frames) after its first touch, the pin 6.7 s (400 frames):
// every measured frame lies inside the run.
void BM_SpaFrameDryerRun(benchmark::State& s) {
    frameWhileToolRuns(s, toDryerRun, "sspa_dryer.png");
}
BENCHMARK(BM_SpaFrameDryerRun)->Iterations(240);

void BM_SpaFramePinRun(benchmark::State& s) {
    frameWhileToolRuns(s, toPinRun, "sspa_pimple_pin.png");
}
BENCHMARK(BM_SpaFramePinRun)->Iterations(360);

} // namespace
