// One headless screenshot of the dress-up (the drawing list, the software canvas and
// the PNG): with a new canvas each time as the runner once made or the one canvas the
// runner keeps, pictures whole or trimmed, the PNG written with stb's defaults as it
// once was or as the canvas writes it; and the canvas's PNG alone.

#include "app/AppDelegate.h"
#include "backends/native/SoftwareCanvas.h"
#include "bench/BenchEngine.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/TextureCache.h"
#include "scenes/activities/Scene_DressUp.h"

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

std::string shotPath() {
    return (std::filesystem::temp_directory_path() / ("makeover-bench-" + std::to_string(getpid()) + ".png"))
        .string();
}

// stb's defaults: RGBA, every row's filter tried, compression level 8.
bool writeAsBefore(const eng::SoftwareCanvas& canvas, const std::string& path) {
    stbi_write_png_compression_level = 8;
    stbi_write_force_png_filter = -1;
    return stbi_write_png(path.c_str(), canvas.width(), canvas.height(), 4, canvas.pixels().data(),
                          canvas.width() * 4) != 0;
}

// Arguments: keep one canvas across screenshots; trim the pictures; the canvas's PNG.
void BM_ScreenshotDressUp(benchmark::State& state) {
    const bool kept = state.range(0) != 0, trimmed = state.range(1) != 0, png = state.range(2) != 0;
    eng::Engine engine(bench::engineConfig());
    eng::Director& d = engine.director();
    d.runWithScene(Scene_DressUp::createScene());
    for (int i = 0; i < 120; ++i) d.step(1.0 / 60);
    const std::string path = shotPath();
    std::unique_ptr<eng::SoftwareCanvas> canvas;
    eng::DrawList list;
    for (auto _ : state) {
        if (!kept || !canvas) {
            canvas = std::make_unique<eng::SoftwareCanvas>(engine.textures(), app::kDesignSize);
            canvas->setTrimming(trimmed);
        }
        d.buildDrawList(list);
        canvas->render(list);
        if (!(png ? canvas->writePng(path, nullptr) : writeAsBefore(*canvas, path)))
            state.SkipWithError("cannot write the PNG");
    }
    std::filesystem::remove(path);
}
// Before, each step on its own, and after.
BENCHMARK(BM_ScreenshotDressUp)
    ->ArgNames({"kept", "trimmed", "png"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ScreenshotPngOnly(benchmark::State& state) {
    eng::Engine engine(bench::engineConfig());
    eng::Director& d = engine.director();
    d.runWithScene(Scene_DressUp::createScene());
    for (int i = 0; i < 120; ++i) d.step(1.0 / 60);
    eng::SoftwareCanvas canvas(engine.textures(), app::kDesignSize);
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
