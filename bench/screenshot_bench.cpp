// One headless screenshot of the dress-up (the drawing list, the software canvas and
// the PNG), with a new canvas each time as the runner once made, and with the one
// canvas the runner keeps; and the PNG alone.

#include "backends/headless/SoftwareCanvas.h"
#include "bench/BenchEngine.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/TextureCache.h"
#include "scenes/activities/Scene_DressUp.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

std::string shotPath() {
    return (std::filesystem::temp_directory_path() / ("makeover-bench-" + std::to_string(getpid()) + ".png"))
        .string();
}

// Argument: 1 keeps one canvas across screenshots.
void BM_ScreenshotDressUp(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    eng::Engine engine(bench::engineConfig());
    eng::Director& d = engine.director();
    d.runWithScene(Scene_DressUp::createScene());
    for (int i = 0; i < 120; ++i) d.step(1.0 / 60);
    const std::string path = shotPath();
    std::unique_ptr<eng::SoftwareCanvas> canvas;
    eng::DrawList list;
    for (auto _ : state) {
        if (!kept || !canvas) canvas = std::make_unique<eng::SoftwareCanvas>(engine.textures());
        d.buildDrawList(list);
        canvas->render(list);
        if (!canvas->writePng(path, nullptr)) state.SkipWithError("cannot write the PNG");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ScreenshotDressUp)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScreenshotPngOnly(benchmark::State& state) {
    eng::Engine engine(bench::engineConfig());
    eng::Director& d = engine.director();
    d.runWithScene(Scene_DressUp::createScene());
    for (int i = 0; i < 120; ++i) d.step(1.0 / 60);
    eng::SoftwareCanvas canvas(engine.textures());
    eng::DrawList list;
    d.buildDrawList(list);
    canvas.render(list);
    const std::string path = shotPath();
    for (auto _ : state)
        if (!canvas.writePng(path, nullptr)) state.SkipWithError("cannot write the PNG");
    std::filesystem::remove(path);
}
BENCHMARK(BM_ScreenshotPngOnly)->Unit(benchmark::kMillisecond);

} // namespace
