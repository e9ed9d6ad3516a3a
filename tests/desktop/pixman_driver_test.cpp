// The window's pixman driver under the renderer front (no display needed): it draws
// what the headless canvas draws (tints, blends, turned and mirrored quads, parts of
// a sheet, fills, the fade), trimmed pictures to the bit as whole ones, and nothing
// of an earlier frame or outside the design area shows.

#include "app/AppDelegate.h"
#include "backends/native/NativeServices.h"
#include "backends/native/SoftwareCanvas.h"
#include "backends/sdl/PixmanDriver.h"
#include "backends/sdl/SdlRenderer.h"
#include "engine/Engine.h"
#include "engine/PictureSource.h"
#include "engine/RenderFront.h"
#include "support/OwnPack.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kW = 320, kH = 548; // half the design size
constexpr std::size_t kPitch = kW * 4;

using Frame = std::vector<std::uint8_t>; // B, G, R, X a pixel

class PixmanDriverTest : public testing::Test {
  protected:
    void SetUp() override {
        write("overlay.png", 40, 30, testsupport::overlayPixels());
        std::vector<std::uint8_t> opaque(8 * 8 * 4, 255);
        for (std::size_t i = 0; i < opaque.size(); i += 4) opaque[i + 1] = 40; // magenta
        write("opaque.png", 8, 8, opaque);
        // A sheet: its left half green, its right half blue, opaque.
        std::vector<std::uint8_t> sheet;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                sheet.insert(sheet.end(), {0, static_cast<std::uint8_t>(x < 8 ? 220 : 0),
                                           static_cast<std::uint8_t>(x < 8 ? 0 : 220), 255});
        write("sheet.png", 16, 8, sheet);
        // Larger than the driver keeps tinted copies of: tinted in two passes.
        std::vector<std::uint8_t> large;
        for (int y = 0; y < 130; ++y)
            for (int x = 0; x < 160; ++x)
                large.insert(large.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 2),
                                           180, static_cast<std::uint8_t>((x + y) % 256)});
        write("large.png", 160, 130, large);
    }
    void write(const std::string& name, int w, int h, const std::vector<std::uint8_t>& rgba) {
        pack_.write(name, w, h, rgba);
    }

    // The frame `list` draws through the front on pixman, over a buffer that starts as
    // `garbage`, the design area at `area` (all of it when empty).
    Frame pixman(const eng::DrawList& list, bool trimming = true, SDL_Rect area = {0, 0, kW, kH},
                 std::uint8_t garbage = 0x5a) {
        Frame frame(kPitch * kH, garbage);
        sdl::PixmanDriver driver;
        driver.setTarget(frame.data(), kW, kH, kPitch, area.x, area.y, area.w, area.h);
        eng::DecodedPictures pictures(pack_.engine().textures());
        eng::RenderFront front(driver, pictures, app::kDesignSize, sdl::SdlRenderer::kTextureBudget);
        front.setTrimming(trimming);
        front.render(list);
        return frame;
    }
    Frame canvas(const eng::DrawList& list) {
        Frame frame(kPitch * kH);
        eng::SoftwareCanvas c(pack_.engine().textures(), app::kDesignSize, kW, kH,
                              eng::SoftwareCanvas::Order::Bgra);
        c.render(list, frame.data(), kPitch);
        return frame;
    }

    testsupport::OwnPack pack_{"pixman-driver-test"};
};

eng::DrawQuad quad(const std::string& picture, eng::Affine transform, eng::Size size,
                   eng::Color4 color = {1, 1, 1, 1}) {
    eng::DrawQuad q;
    q.picture = picture;
    q.transform = transform;
    q.size = size;
    q.color = color;
    return q;
}

struct Difference {
    double mean = 0; // per channel, 0..255
    int worst = 0;
    long off = 0; // pixels off by more than 4 in some channel
};

Difference compare(const Frame& a, const Frame& b) {
    Difference d;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int pixel = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(a[i + c] - b[i + c]);
            sum += diff;
            pixel = std::max(pixel, diff);
        }
        d.worst = std::max(d.worst, pixel);
        if (pixel > 4) ++d.off;
    }
    d.mean = sum / (static_cast<double>(a.size()) / 4 * 3);
    return d;
}

const float kC = std::cos(0.7f), kS = std::sin(0.7f);

TEST_F(PixmanDriverTest, DrawsWhatTheCanvasDraws) {
    struct Case {
        std::string what;
        eng::DrawQuad top;
        float fade = 0;
        int times = 1; // drawn again beside itself (particles of one colour)
    };
    eng::DrawQuad flipped = quad("overlay.png", {6, 0, 0, 6, 90, 280}, {40, 30});
    flipped.u0 = 1, flipped.u1 = 0;
    eng::DrawQuad added = quad("overlay.png", {7, 0, 0, 7, 60, 300}, {40, 30}, {0.3f, 1, 0.6f, 0.9f});
    added.additive = true;
    eng::DrawQuad large =
        quad("large.png", {1.2f, 0.3f, -0.3f, 1.2f, 200, 500}, {160, 130}, {0.5f, 0.9f, 1, 0.7f});
    large.additive = true;
    eng::DrawQuad fill;
    fill.transform = {1, 0, 0, 1, 100, 200};
    fill.size = {300, 400};
    fill.color = {0.2f, 0.6f, 0.9f, 0.7f};
    eng::DrawQuad green = quad("sheet.png", {60, 0, 0, 60, 80, 300}, {8, 8}); // its left half, stretched
    green.u1 = 0.5f;
    const std::vector<Case> cases = {
        {"stretched and faded", quad("overlay.png", {8, 0, 0, 8, 0, 0}, {40, 30}, {1, 1, 1, 0.6f})},
        {"flipped", flipped},
        {"turned", quad("overlay.png", {6 * kC, 6 * kS, -6 * kS, 6 * kC, 320, 300}, {40, 30})},
        {"mirrored", quad("overlay.png", {-6, 0, 0, 5, 500, 300}, {40, 30})},
        {"skewed", quad("overlay.png", {6, 2, 3, 5, 120, 310}, {40, 30})},
        {"between pixels", quad("overlay.png", {7.3f, 0, 0, 7.3f, 30.2f, 250.6f}, {40, 30})},
        {"tinted", quad("overlay.png", {8, 0, 0, 8, 20, 100}, {40, 30}, {1, 0.4f, 0.2f, 0.8f})},
        {"large, tinted", quad("large.png", {1.5f, 0, 0, 1.5f, 20, 100}, {160, 130}, {1, 0.4f, 0.2f, 0.8f})},
        {"large, tinted, added", large},
        {"opaque, tinted", quad("opaque.png", {40, 0, 0, 40, 100, 400}, {8, 8}, {0.5f, 1, 0.3f, 1})},
        {"added", added},
        {"tinted, again and again",
         quad("overlay.png", {3, 0, 0, 3, 20, 100}, {40, 30}, {1, 0.4f, 0.2f, 0.8f}), 0, 4},
        {"added, again and again", added, 0, 3},
        {"plain fill", fill},
        {"part of a sheet", green},
        {"under the fade", quad("overlay.png", {8, 0, 0, 8, 0, 0}, {40, 30}), 0.4f},
    };
    for (const Case& k : cases) {
        eng::DrawList list{{quad("opaque.png", {80, 0, 0, 137, 0, 0}, {8, 8}, {0.6f, 0.8f, 1, 1}), k.top}};
        list.fadeBlack = k.fade;
        for (int i = 1; i < k.times; ++i) {
            list.quads.push_back(k.top);
            list.quads.back().transform.tx += 120.0f * i;
        }
        const Frame drawn = pixman(list), expected = canvas(list);
        const Difference d = compare(drawn, expected);
        // Rounding apart: a level or two (pixman filters in steps of 1/128, the canvas
        // 1/256); where an edge lies on pixel centres, as a large quad's scaled edges do,
        // a pixel here and there falls on the other side of it (both take float corners,
        // each does its own arithmetic from them).
        EXPECT_LT(d.mean, 0.25) << k.what;
        EXPECT_LE(d.off, 16) << k.what;
        EXPECT_NE(drawn, pixman({{list.quads[0]}})) << k.what << ": nothing drawn";
    }
}

TEST_F(PixmanDriverTest, TrimmedPicturesDrawWhatWholePicturesDraw) {
    const std::vector<eng::Affine> transforms = {
        {2, 0, 0, 2, 100, 300},
        {6, 0, 0, 6, 90.5f, 280.25f},
        {6 * kC, 6 * kS, -6 * kS, 6 * kC, 320, 300},
        {-6, 0, 0, 5, 500, 300},
        {7.3f, 0, 0, 7.3f, 30.2f, 250.6f},
        {6, 2, 3, 5, 120, 310},
        {2 * kS, 9 * kC, -9 * kC, 2 * kS, 400.3f, 500.7f},
    };
    for (const eng::Affine& t : transforms)
        for (float opacity : {1.0f, 0.5f}) {
            eng::DrawList list{{quad("opaque.png", {80, 0, 0, 137, 0, 0}, {8, 8}),
                                quad("overlay.png", t, {40, 30}, {1, 1, 1, opacity})}};
            const Frame whole = pixman(list, false), trimmed = pixman(list, true);
            EXPECT_EQ(compare(whole, trimmed).worst, 0) << t.a << " " << t.b << " " << t.tx << " " << opacity;
            EXPECT_NE(whole, pixman({{list.quads[0]}}));
        }
}

TEST_F(PixmanDriverTest, NothingOfTheBufferShowsButTheFrame) {
    auto pixel = [](const Frame& f, int x, int y) {
        const std::uint8_t* p = &f[static_cast<std::size_t>(y) * kPitch + x * 4];
        return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    };
    const eng::DrawQuad cover = quad("opaque.png", {80, 0, 0, 137, 0, 0}, {8, 8});
    // Covered whole by an opaque picture: every pixel is the picture's.
    Frame f = pixman({{cover}});
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(pixel(f, x, y), 0xff28ffu) << x << "," << y;
    // Covered in part (the bottom left quarter), or faded: black where nothing is drawn.
    eng::DrawQuad part = quad("opaque.png", {40, 0, 0, 40, 0, 0}, {8, 8});
    for (const eng::DrawList& list : {eng::DrawList{{part}}, eng::DrawList{{cover}, 1.0f}, eng::DrawList{}}) {
        f = pixman(list);
        EXPECT_EQ(pixel(f, kW - 1, 0), 0u);
        EXPECT_EQ(pixel(f, 0, kH - 1), list.quads.empty() || list.fadeBlack > 0 ? 0u : 0xff28ffu);
    }
    // Full screen: the design area in the middle, black bars beside it.
    const SDL_Rect area{40, 20, 240, 411};
    f = pixman({{cover}}, true, area);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool in = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            ASSERT_EQ(pixel(f, x, y), in ? 0xff28ffu : 0u) << x << "," << y;
        }
}

} // namespace
