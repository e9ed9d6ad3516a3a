// The window's renderer on SDL's software renderer (no display needed): trimmed
// pictures look as they do whole, opaque ones cover what is below, and pictures
// prepared ahead are ready before their first frame.

#include "app/AppDelegate.h"
#include "app/SceneFlow.h"
#include "app/StoredKeys.h"
#include "backends/native/NativeServices.h"
#include "backends/sdl/SdlRenderer.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/PicturePreloader.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "support/OwnPack.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kW = 320, kH = 548; // half the design size

class SdlRendererTest : public testing::Test {
  protected:
    void SetUp() override {
        pack_.write("overlay.png", 40, 30, testsupport::overlayPixels());
        std::vector<std::uint8_t> opaque(8 * 8 * 4, 255);
        for (std::size_t i = 0; i < opaque.size(); i += 4) opaque[i + 1] = 40; // magenta, no alpha below 255
        pack_.write("opaque.png", 8, 8, opaque);
    }

    // The frame `list` draws on a fresh software renderer, RGB a pixel.
    static std::vector<std::uint8_t> draw(const eng::DrawList& list, bool trimming,
                                          std::size_t* bytes = nullptr) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
        std::vector<std::uint8_t> rgb;
        {
            sdl::SdlRenderer renderer(r, eng::Engine::get().textures(), app::kDesignSize);
            renderer.setTrimming(trimming);
            renderer.render(list);
            if (bytes) *bytes = renderer.textureBytes();
        }
        auto* px = static_cast<const std::uint8_t*>(surface->pixels);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int k = 0; k < 3; ++k) rgb.push_back(px[y * surface->pitch + x * 4 + k]);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
        return rgb;
    }

    testsupport::OwnPack pack_{"sdl-renderer-test"};
};

eng::DrawQuad quad(const std::string& picture, eng::Affine transform, eng::Size size) {
    eng::DrawQuad q;
    q.picture = picture;
    q.transform = transform;
    q.size = size;
    return q;
}

TEST_F(SdlRendererTest, TrimmedPicturesLookAsTheyDoWhole) {
    struct Case {
        std::string what;
        eng::Affine transform;
        bool flipped;
        float opacity;
        // SDL's software renderer rounds a destination to whole pixels, and samples its
        // triangles on a grid of its own: where the quad is cut, a pixel here and there
        // then shows the neighbouring texel (on a GL renderer the window test finds none).
        bool exact;
    };
    const float c = std::cos(0.7f), s = std::sin(0.7f);
    const std::vector<Case> cases = {
        {"in place", {2, 0, 0, 2, 100, 300}, false, 1, true},
        {"flipped and faded", {6, 0, 0, 6, 90, 280}, true, 0.5f, true},
        {"turned", {6 * c, 6 * s, -6 * s, 6 * c, 320, 300}, false, 1, true},
        {"mirrored by its parent", {-6, 0, 0, 5, 500, 300}, false, 1, true},
        {"scaled, between pixels", {7.3f, 0, 0, 7.3f, 30.2f, 250.6f}, false, 1, false},
        {"skewed", {6, 2, 3, 5, 120, 310}, false, 1, false},
    };
    std::size_t wholeBytes = 0, trimmedBytes = 0;
    for (const Case& k : cases) {
        eng::DrawQuad q = quad("overlay.png", k.transform, {40, 30});
        if (k.flipped) q.u0 = 1, q.u1 = 0;
        q.color.a = k.opacity;
        eng::DrawQuad background = quad("opaque.png", {80, 0, 0, 137, 0, 0}, {8, 8});
        eng::DrawList list{{background, q}};
        std::vector<std::uint8_t> whole = draw(list, false, &wholeBytes);
        std::vector<std::uint8_t> trimmed = draw(list, true, &trimmedBytes);
        ASSERT_EQ(whole.size(), trimmed.size());
        long differ = 0, shown = 0, off = 0;
        for (std::size_t i = 0; i < whole.size(); i += 3) {
            if (whole[i] != 255 || whole[i + 1] != 40) ++shown;
            int d = 0;
            for (int ch = 0; ch < 3; ++ch) d += std::abs(whole[i + ch] - trimmed[i + ch]);
            off += d;
            if (d) ++differ;
        }
        EXPECT_GT(shown, 100) << k.what;
        if (k.exact)
            EXPECT_EQ(differ, 0) << k.what;
        else // a texel off here and there
            EXPECT_LT(off, shown * 3 * 16) << k.what << ": " << differ << " of " << shown << " pixels differ";
    }
    // The overlay's box and the whole opaque picture (8 x 8 x 4 bytes).
    EXPECT_EQ(trimmedBytes, 18u * 14 * 4 + 256);
    EXPECT_EQ(wholeBytes, 40u * 30 * 4 + 256);
}

TEST_F(SdlRendererTest, OpaquePicturesCoverWhatIsBelowUnlessFaded) {
    eng::DrawQuad below = quad("overlay.png", {8, 0, 0, 8, 0, 0}, {40, 30});
    for (float opacity : {1.0f, 0.5f}) {
        eng::DrawQuad top = quad("opaque.png", {80, 0, 0, 137, 0, 0}, {8, 8});
        top.color.a = opacity;
        std::vector<std::uint8_t> frame = draw({{below, top}}, true);
        long magenta = 0;
        for (std::size_t i = 0; i < frame.size(); i += 3)
            if (frame[i] == 255 && frame[i + 1] == 40 && frame[i + 2] == 255) ++magenta;
        if (opacity == 1)
            EXPECT_EQ(magenta, static_cast<long>(kW) * kH);
        else
            EXPECT_LT(magenta, static_cast<long>(kW) * kH / 2);
    }
}

TEST_F(SdlRendererTest, PreparedPicturesAreUploadedBeforeTheirFirstFrame) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        sdl::SdlRenderer renderer(r, eng::Engine::get().textures(), app::kDesignSize);
        EXPECT_EQ(renderer.textureBytes(), 0u);
        renderer.prepare("overlay.png");
        renderer.prepare("opaque.png");
        std::size_t ready = renderer.textureBytes();
        EXPECT_EQ(ready, 18u * 14 * 4 + 256);
        renderer.render({{quad("overlay.png", {}, {40, 30}), quad("opaque.png", {}, {8, 8})}});
        EXPECT_EQ(renderer.textureBytes(), ready);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

// The window's way into an activity: the loading scene fades in over the scene before
// it and asks for the activity's pictures as it is built; a few are prepared after
// each frame. When the activity shows, every picture it can show is there, and kept
// for as long as it runs, even the photo's, which exceed the texture budget.
TEST(SdlRendererAhead, AnActivityShowsWithEveryPictureReady) {
    for (int girl = 0; girl < 4; ++girl) {
        SCOPED_TRACE(girl);
        eng::EngineConfig config;
        native::addNativeReaders(config.services);
        config.designSize = app::kDesignSize;
        config.assetsDir = MAKEOVER_ASSETS_DIR;
        eng::Engine engine(config);
        eng::Director& d = engine.director();
        engine.settings().setInt(keys::kCharacter, girl);
        d.runWithScene(std::make_unique<eng::Scene>());
        d.step(1.0 / 60);
        flow::toLoading();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
        {
            sdl::SdlRenderer renderer(r, eng::Engine::get().textures(), app::kDesignSize);
            eng::DrawList list;
            // The scene before, the loading scene, then the activity.
            int frames = 0, changes = 0;
            for (std::uint64_t shown = 0; frames < 60 * 12 && changes < 3; ++frames) {
                d.step(1.0 / 60);
                d.buildDrawList(list);
                if (list.scene != shown) ++changes, shown = list.scene;
                if (changes == 3) break;
                renderer.render(list);
                engine.preloader().prepareSome(renderer, 0.004);
            }
            ASSERT_EQ(changes, 3);
            EXPECT_GT(frames, 7 * 60);
            for (int shown = 0; shown < 120; ++shown) {
                renderer.render(list);
                d.step(1.0 / 60);
                d.buildDrawList(list);
            }
            for (const std::string& picture : flow::activityPictures(girl))
                EXPECT_TRUE(renderer.ready(picture)) << picture;
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
    }
}

} // namespace
