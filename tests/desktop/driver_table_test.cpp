// Every native renderer driver draws the one table of draw cases as the software
// canvas draws it, trimmed and whole, within the window test's tolerances: pixman into
// a buffer of the window's kind, SDL's software renderer on a surface, and SDL's OpenGL
// renderer on an X server of its own.

#include "app/AppDelegate.h"
#include "backends/native/NativeServices.h"
#include "backends/native/SoftwareCanvas.h"
#include "backends/sdl/PixmanDriver.h"
#include "backends/sdl/SdlRenderer.h"
#include "engine/Engine.h"
#include "engine/PictureSource.h"
#include "engine/RenderFront.h"
#include "support/DrawCases.h"
#include "support/OwnPack.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kW = 640, kH = 1096;

// RGB frames, row by row.
using Frame = std::vector<std::uint8_t>;
using Draw = std::function<Frame(const eng::DrawList&, bool trimming)>;

struct Difference {
    double meanAbs = 0;     // per channel, 0..255, over the pixels the case draws
    double farFraction = 0; // share of those off by more than 64 in some channel
    long shown = 0;
};

// Over the pixels the case draws: where either frame is not its background alone.
Difference compare(const Frame& a, const Frame& aBack, const Frame& b, const Frame& bBack) {
    Difference d;
    double sum = 0;
    long far = 0;
    for (std::size_t i = 0; i + 2 < a.size() && a.size() == b.size(); i += 3) {
        bool drawn = false;
        int worst = 0, total = 0;
        for (int c = 0; c < 3; ++c) {
            drawn |= a[i + c] != aBack[i + c] || b[i + c] != bBack[i + c];
            const int diff = std::abs(a[i + c] - b[i + c]);
            worst = std::max(worst, diff);
            total += diff;
        }
        if (!drawn) continue;
        sum += total;
        ++d.shown;
        if (worst > 64) ++far;
    }
    if (d.shown) d.meanAbs = sum / (d.shown * 3.0), d.farFraction = double(far) / d.shown;
    return d;
}

class DriverTable : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(testsupport::writeDrawCasePictures(pack_.dir())); }
    void TearDown() override { canvas_.reset(); }

    static Frame rgb(const std::uint8_t* rgba) {
        Frame out(static_cast<std::size_t>(kW) * kH * 3);
        for (std::size_t i = 0, j = 0; j < out.size(); i += 4, j += 3)
            out[j] = rgba[i], out[j + 1] = rgba[i + 1], out[j + 2] = rgba[i + 2];
        return out;
    }

    Frame canvas(const eng::DrawList& list) {
        if (!canvas_)
            canvas_ =
                std::make_unique<eng::SoftwareCanvas>(pack_.engine().textures(), app::kDesignSize, kW, kH);
        canvas_->render(list);
        return rgb(canvas_->pixels().data());
    }

    // An SDL renderer's frame, read back before anything is shown.
    Frame sdl(SDL_Renderer* r, const eng::DrawList& list, bool trimming) {
        sdl::SdlRenderer renderer(r, pack_.engine().textures(), app::kDesignSize);
        renderer.setTrimming(trimming);
        renderer.render(list);
        Frame rgba(static_cast<std::size_t>(kW) * kH * 4);
        EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kW * 4), 0);
        return rgb(rgba.data());
    }

    // `unfiltered`: cases the driver draws as triangles without filtering them, which
    // land further from the canvas's filtered texels (never far off).
    void runTable(const char* driver, const Draw& draw, const std::vector<std::string>& unfiltered = {}) {
        const std::vector<testsupport::DrawCase> cases = testsupport::drawCases();
        eng::DrawList backOnly;
        backOnly.quads.push_back(cases.front().list.quads.front());
        const Frame background = canvas(backOnly);
        for (const testsupport::DrawCase& k : cases) {
            const Frame reference = canvas(k.list);
            for (bool trimming : {true, false}) {
                const Difference d =
                    compare(draw(k.list, trimming), draw(backOnly, trimming), reference, background);
                const std::string what =
                    std::string(driver) + ", " + k.name + (trimming ? ", trimmed" : ", whole");
                EXPECT_GT(d.shown, 200) << what;
                const bool nearest =
                    std::find(unfiltered.begin(), unfiltered.end(), k.name) != unfiltered.end();
                EXPECT_LT(d.meanAbs, nearest ? 8.0 : 6.0) << what;
                EXPECT_LT(d.farFraction, 0.03) << what;
            }
        }
    }

    testsupport::OwnPack pack_{"driver-table"};
    std::unique_ptr<eng::SoftwareCanvas> canvas_;
};

TEST_F(DriverTable, PixmanDrawsAsTheCanvas) {
    runTable("pixman", [&](const eng::DrawList& list, bool trimming) {
        std::vector<std::uint8_t> xrgb(static_cast<std::size_t>(kW) * kH * 4);
        sdl::PixmanDriver driver;
        driver.setTarget(xrgb.data(), kW, kH, static_cast<std::size_t>(kW) * 4);
        eng::DecodedPictures pictures(pack_.engine().textures());
        eng::RenderFront front(driver, pictures, app::kDesignSize, sdl::SdlRenderer::kTextureBudget);
        front.setTrimming(trimming);
        front.render(list);
        eng::Bitmap rgba;
        EXPECT_TRUE(driver.readPixels(rgba));
        return rgb(rgba.rgba.data());
    });
}

TEST_F(DriverTable, SdlSoftwareRendererDrawsAsTheCanvas) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(r) << SDL_GetError();
    runTable("SDL software", [&](const eng::DrawList& list, bool trimming) { return sdl(r, list, trimming); },
             {"skewed"});
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

// The GL needs a display: without one the test runs itself again on a server of its own.
TEST_F(DriverTable, SdlOpenGlRendererDrawsAsTheCanvas) {
    if (!std::getenv("DISPLAY")) {
        const testsupport::CommandResult r =
            testsupport::runOnADisplayOfItsOwn("DriverTable.SdlOpenGlRendererDrawsAsTheCanvas");
        EXPECT_EQ(r.status, 0) << r.output;
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("driver table", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    ASSERT_TRUE(r) << SDL_GetError();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    ASSERT_STREQ(info.name, "opengl");
    runTable("SDL OpenGL", [&](const eng::DrawList& list, bool trimming) { return sdl(r, list, trimming); });
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
