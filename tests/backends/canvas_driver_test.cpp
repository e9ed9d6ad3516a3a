// The canvas's driver on its own, as the renderer front uses it: textures made, freed
// and made again, quads given by their corners, the frame read back.

#include "backends/native/CanvasDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

using namespace eng;

namespace {

using Rgba = std::array<int, 4>;

// Quadrants, top row first: red, green / blue, white; the red half transparent.
const std::uint8_t kQuadrants[] = {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// The texture's whole rectangle over the target's rectangle (x, y, w, h), untinted.
TexturedQuad over(float x, float y, float w, float h) {
    TexturedQuad q;
    q.corners[0] = {x, y, 0, 0};
    q.corners[1] = {x + w, y, 1, 0};
    q.corners[2] = {x + w, y + h, 1, 1};
    q.corners[3] = {x, y + h, 0, 1};
    q.tint = {1, 1, 1, 1};
    return q;
}

Rgba at(const Bitmap& b, int x, int y) {
    const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

struct Frame {
    explicit Frame(CanvasDriver::Order order) : driver(8, 6, order), pixels(8 * 6 * 4, 0) {
        driver.setTarget(pixels.data(), 8 * 4);
    }
    void draw(TextureId texture, const std::vector<TexturedQuad>& quads, Blend blend = Blend::Over) {
        const Size size = driver.beginFrame();
        EXPECT_EQ(size, (Size{8, 6}));
        driver.draw({texture, blend, quads.data(), quads.size()});
        driver.endFrame();
    }
    Bitmap read() {
        Bitmap b;
        EXPECT_TRUE(driver.readPixels(b));
        EXPECT_EQ(b.width, 8);
        EXPECT_EQ(b.height, 6);
        return b;
    }
    CanvasDriver driver;
    std::vector<std::uint8_t> pixels;
};

TEST(CanvasDriver, DrawsQuadsByTheirCornersAndReadsTheFrameBackInEitherOrder) {
    for (CanvasDriver::Order order : {CanvasDriver::Order::Rgba, CanvasDriver::Order::Bgra}) {
        const std::string what = order == CanvasDriver::Order::Bgra ? "BGRA" : "RGBA";
        Frame f(order);
        const TextureId t = f.driver.makeTexture(kQuadrants, 2, 2);
        ASSERT_NE(t, 0u);
        // Each texel over 2 x 2 pixels from (2, 1); the rest of the frame black.
        f.draw(t, {over(2, 1, 4, 4)});
        const Bitmap b = f.read();
        // A decoded picture taken over draws as one copied.
        Bitmap decoded{2, 2, std::vector<std::uint8_t>(std::begin(kQuadrants), std::end(kQuadrants))};
        const TextureId kept = f.driver.adoptTexture(decoded);
        ASSERT_NE(kept, 0u);
        f.draw(kept, {over(2, 1, 4, 4)});
        EXPECT_EQ(f.read().rgba, b.rgba) << what;
        EXPECT_EQ(at(b, 2, 1), (Rgba{128, 0, 0, 255})) << what << ": half red over black";
        EXPECT_EQ(at(b, 5, 1), (Rgba{0, 255, 0, 255})) << what;
        EXPECT_EQ(at(b, 2, 4), (Rgba{0, 0, 255, 255})) << what;
        EXPECT_EQ(at(b, 5, 4), (Rgba{255, 255, 255, 255})) << what;
        EXPECT_EQ(at(b, 1, 1), (Rgba{0, 0, 0, 255})) << what << ": left of the quad";
        EXPECT_EQ(at(b, 6, 4), (Rgba{0, 0, 0, 255})) << what << ": right of the quad";
        EXPECT_EQ(at(b, 2, 5), (Rgba{0, 0, 0, 255})) << what << ": below the quad";
        // The frame's own bytes are in its order.
        const std::uint8_t* blue = &f.pixels[(4 * 8 + 2) * 4];
        EXPECT_EQ(blue[order == CanvasDriver::Order::Bgra ? 0 : 2], 255) << what;

        // The same texture turned a quarter clockwise by its corners: its top-left corner
        // at the frame's top right.
        TexturedQuad turned;
        turned.corners[0] = {6, 1, 0, 0};
        turned.corners[1] = {6, 5, 1, 0};
        turned.corners[2] = {2, 5, 1, 1};
        turned.corners[3] = {2, 1, 0, 1};
        turned.tint = {1, 1, 1, 1};
        f.draw(t, {turned});
        const Bitmap r = f.read();
        EXPECT_EQ(at(r, 5, 1), (Rgba{128, 0, 0, 255})) << what << ", turned";
        EXPECT_EQ(at(r, 5, 4), (Rgba{0, 255, 0, 255})) << what << ", turned";
        EXPECT_EQ(at(r, 2, 1), (Rgba{0, 0, 255, 255})) << what << ", turned";
        EXPECT_EQ(at(r, 2, 4), (Rgba{255, 255, 255, 255})) << what << ", turned";
    }
}

TEST(CanvasDriver, FreedTexturesDrawNothingAndTheirNumbersServeAgain) {
    Frame f(CanvasDriver::Order::Rgba);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    const TextureId a = f.driver.makeTexture(white, 1, 1), b = f.driver.makeTexture(kQuadrants, 2, 2);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    f.driver.freeTexture(a);
    f.driver.freeTexture(a); // freed twice: nothing more happens
    for (TextureId gone : {a, TextureId{0}, TextureId{99}}) {
        f.draw(gone, {over(0, 0, 8, 6)});
        EXPECT_EQ(at(f.read(), 4, 3), (Rgba{0, 0, 0, 255})) << "texture " << gone;
    }
    const std::uint8_t green[4] = {0, 255, 0, 255};
    EXPECT_EQ(f.driver.makeTexture(green, 1, 1), a);
    f.draw(a, {over(0, 0, 8, 6)});
    EXPECT_EQ(at(f.read(), 4, 3), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(f.driver.makeTexture(nullptr, 1, 1), 0u);
    EXPECT_EQ(f.driver.makeTexture(white, 0, 1), 0u);
}

TEST(CanvasDriver, OpaqueAndOverBlendTheSameAndAddSaturates) {
    const std::uint8_t grey[4] = {200, 200, 200, 255};
    for (Blend blend : {Blend::Opaque, Blend::Over, Blend::Add}) {
        Frame f(CanvasDriver::Order::Rgba);
        const TextureId t = f.driver.makeTexture(grey, 1, 1);
        TexturedQuad half = over(0, 0, 8, 6);
        half.tint = {1, 1, 1, 0.5f};
        std::vector<TexturedQuad> quads{over(0, 0, 8, 6), half, half};
        f.draw(t, quads, blend);
        // Over: 200, then half of it over 200, twice. Added: 200 + 100 + 100, held at 255.
        const int expected = blend == Blend::Add ? 255 : 200;
        const Rgba p = at(f.read(), 3, 3);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], expected, 1) << static_cast<int>(blend);
    }
}

} // namespace
