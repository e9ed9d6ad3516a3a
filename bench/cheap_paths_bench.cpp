// The paths every frame or every touch takes: a sound effect played, a touch dispatched
// in the busiest scene, and a whole headless play-through.

#include "app/AppDelegate.h"
#include "automation/ScenarioRunner.h"
#include "automation/Script.h"
#include "backends/AppHooks.h"
#include "backends/headless/HeadlessGame.h"
#include "bench/BenchEngine.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/AudioDevice.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "scenes/activities/Scene_DressUp.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

// An effect played again and again, as the click of every button is.
void BM_PlaySound(benchmark::State& state) {
    eng::Assets assets(MAKEOVER_ASSETS_DIR);
    eng::NullAudioDevice silence;
    auto audio = std::make_unique<eng::Audio>(silence, assets, [] { return 0.0; });
    int plays = 0;
    for (auto _ : state) {
        // A fresh player now and then, so the log of plays stays small.
        if (++plays % 4096 == 0) {
            state.PauseTiming();
            audio = std::make_unique<eng::Audio>(silence, assets, [] { return 0.0; });
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(audio->play("m_click.mp3"));
    }
}
BENCHMARK(BM_PlaySound);

// A touch began and ended on the dress-up, the scene with the most nodes and listeners.
void BM_TouchDispatchDressUp(benchmark::State& state) {
    eng::Engine engine(bench::engineConfig());
    eng::Director& d = engine.director();
    d.runWithScene(Scene_DressUp::createScene());
    for (int i = 0; i < 120; ++i) d.step(1.0 / 60);
    eng::Scene* scene = d.runningScene();
    for (auto _ : state) {
        engine.input().dispatchTouch(scene, eng::TouchPhase::Began, {320, 1050});
        engine.input().dispatchTouch(scene, eng::TouchPhase::Ended, {320, 1050});
    }
}
BENCHMARK(BM_TouchDispatchDressUp);

// The dress-up played to its end from the splash, as the scenario tests play it;
// `realTime` is game seconds per second of the run.
void BM_HeadlessPlayThrough(benchmark::State& state) {
    std::ifstream in(std::string(MAKEOVER_SCENARIOS_DIR) + "/dressup_completion.txt");
    automation::Script script;
    std::string error;
    if (!automation::parseScript(in, script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double gameSeconds = 0;
    for (auto _ : state) {
        headless::HeadlessGame game(MAKEOVER_ASSETS_DIR, "", 7, app::kDesignSize);
        std::ostringstream out, err;
        automation::RunOptions options;
        options.assetsDir = MAKEOVER_ASSETS_DIR;
        automation::ScenarioRunner runner(game.engine(), options, gameHooks(MAKEOVER_ASSETS_DIR), out, err);
        if (runner.run(script) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        gameSeconds += game.engine().director().time();
    }
    state.counters["realTime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessPlayThrough)->Unit(benchmark::kMillisecond);

} // namespace
