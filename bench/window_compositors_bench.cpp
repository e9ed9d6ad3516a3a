// The window's frame where its GL would be drawn by the processor, by each compositor
// it could be drawn with, on the same frames: pixman under the renderer front
// (Pixman), our canvas into the window's kind of buffer (Canvas), SDL's software
// renderer under the front (Sdl). 640 x 1096 pixels of XRGB, pictures trimmed; the
// frame drawn again, its drawing list built once. Pixman's counters tell how far its
// frame is from the canvas's: the mean and largest channel difference (0..255), and
// the share of pixels off by more than 64 in some channel.

#include "app/AppDelegate.h"
#include "backends/native/SoftwareCanvas.h"
#include "backends/sdl/PixmanDriver.h"
#include "backends/sdl/SdlRenderer.h"
#include "bench/BenchEngine.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/RenderFront.h"
#include "engine/Scene.h"
#include "scenes/activities/Scene_DressUp.h"
#include "scenes/activities/Scene_Photo.h"
#include "scenes/front/Scene_Home.h"
#include "scenes/minigames/miniPlay7.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kW = 640, kH = 1096;
constexpr std::size_t kPitch = kW * 4;

enum class Compositor { Pixman, Canvas, Sdl };

struct Scene {
    bench::SceneFactory make;
    int frames = 300;
    std::vector<eng::Vec2> taps = {};
};

std::vector<std::uint8_t> canvasFrame(eng::Engine& engine, const eng::DrawList& list) {
    eng::SoftwareCanvas canvas(engine.textures(), app::kDesignSize, kW, kH, eng::SoftwareCanvas::Order::Bgra);
    std::vector<std::uint8_t> frame(kPitch * kH);
    canvas.render(list, frame.data(), kPitch);
    return frame;
}

void compare(benchmark::State& state, const std::vector<std::uint8_t>& a,
             const std::vector<std::uint8_t>& b) {
    double sum = 0;
    int worst = 0;
    long far = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int pixel = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(a[i + c] - b[i + c]);
            sum += d;
            pixel = std::max(pixel, d);
        }
        worst = std::max(worst, pixel);
        if (pixel > 64) ++far;
    }
    state.counters["meanDiff"] = sum / (static_cast<double>(a.size()) / 4 * 3);
    state.counters["maxDiff"] = worst;
    state.counters["farShare"] = static_cast<double>(far) / (static_cast<double>(a.size()) / 4);
}

void BM_Window(benchmark::State& state, Compositor compositor, const Scene& scene) {
    eng::Engine engine(bench::engineConfig());
    bench::settleScene(engine, scene.make, scene.frames, scene.taps);
    eng::DrawList list;
    engine.director().buildDrawList(list);
    state.counters["quads"] = static_cast<double>(list.quads.size());
    std::vector<std::uint8_t> frame(kPitch * kH);
    switch (compositor) {
    case Compositor::Pixman: {
        sdl::PixmanDriver driver;
        driver.setTarget(frame.data(), kW, kH, kPitch);
        eng::DecodedPictures pictures(engine.textures());
        eng::RenderFront front(driver, pictures, app::kDesignSize, sdl::SdlRenderer::kTextureBudget);
        front.render(list); // loads the pictures once
        compare(state, frame, canvasFrame(engine, list));
        for (auto _ : state) {
            front.render(list);
            benchmark::DoNotOptimize(frame.data());
        }
        break;
    }
    case Compositor::Canvas: {
        eng::SoftwareCanvas canvas(engine.textures(), app::kDesignSize, kW, kH,
                                   eng::SoftwareCanvas::Order::Bgra);
        canvas.render(list, frame.data(), kPitch);
        for (auto _ : state) {
            canvas.render(list, frame.data(), kPitch);
            benchmark::DoNotOptimize(frame.data());
        }
        break;
    }
    case Compositor::Sdl: {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kW, kH, 32, kPitch, SDL_PIXELFORMAT_XRGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
        {
            sdl::SdlRenderer renderer(r, engine.textures(), app::kDesignSize);
            renderer.render(list);
            for (auto _ : state) {
                renderer.render(list);
                benchmark::DoNotOptimize(frame.data());
            }
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
        break;
    }
    }
}

const Scene kHome{&Scene_Home::createScene};
const Scene kDressUp{&Scene_DressUp::createScene};
// A necklace a quarter of the way through its flight, turning as it flies.
const Scene kNecklaceTurning{&Scene_DressUp::createScene, 8, {{80, 748}, {560, 898}}};
const Scene kPhoto{&Scene_Photo::createScene};
const Scene kFishGame{&miniPlay7::createScene};

// Scene by scene, the three side by side.
#define COMPOSITORS(name, scene)                                                                             \
    BENCHMARK_CAPTURE(BM_Window, name##_pixman, Compositor::Pixman, scene)->Unit(benchmark::kMillisecond);   \
    BENCHMARK_CAPTURE(BM_Window, name##_canvas, Compositor::Canvas, scene)->Unit(benchmark::kMillisecond);   \
    BENCHMARK_CAPTURE(BM_Window, name##_sdl, Compositor::Sdl, scene)->Unit(benchmark::kMillisecond);

COMPOSITORS(Home, kHome)
COMPOSITORS(DressUp, kDressUp)
COMPOSITORS(DressUpNecklaceTurning, kNecklaceTurning)
COMPOSITORS(Photo, kPhoto)
COMPOSITORS(FishGame, kFishGame)

} // namespace
