// Trimmed pictures: the box found from the pixels, and quads cut to it so that every
// point of the cut quad samples the very texel of the whole picture it sampled before.

#include "engine/PictureTrim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Pixels {
    int width, height;
    std::vector<std::uint8_t> rgba;
    Pixels(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    void set(int x, int y, std::uint8_t alpha) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = static_cast<std::uint8_t>(x);
        p[1] = static_cast<std::uint8_t>(y);
        p[2] = 7;
        p[3] = alpha;
    }
    void fill(std::uint8_t alpha) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) set(x, y, alpha);
    }
};

TEST(PictureTrim, KeepsTheBoxOfWhatShowsWithATransparentBorder) {
    struct Case {
        std::string what;
        std::vector<std::pair<int, int>> shown; // pixels with alpha 200 in a 10 x 8 picture
        int x, y, w, h;
    };
    for (const Case& c : std::vector<Case>{
             {"one pixel inside", {{4, 3}}, 3, 2, 3, 3},
             {"a pixel in the top-left corner: no room for a border there", {{0, 0}}, 0, 0, 2, 2},
             {"a pixel in the bottom-right corner", {{9, 7}}, 8, 6, 2, 2},
             {"two far apart", {{2, 1}, {6, 5}}, 1, 0, 7, 7},
             {"across the whole width", {{0, 4}, {9, 4}}, 0, 3, 10, 3},
         }) {
        Pixels p(10, 8);
        for (auto [x, y] : c.shown) p.set(x, y, 200);
        eng::PictureTrim t = eng::PictureTrim::find(p.rgba.data(), p.width, p.height);
        EXPECT_EQ(t.width, 10) << c.what;
        EXPECT_EQ(t.height, 8) << c.what;
        EXPECT_EQ(t.x, c.x) << c.what;
        EXPECT_EQ(t.y, c.y) << c.what;
        EXPECT_EQ(t.boxWidth, c.w) << c.what;
        EXPECT_EQ(t.boxHeight, c.h) << c.what;
        EXPECT_FALSE(t.opaque) << c.what;
        // The crop is the box's rows, pixel for pixel.
        std::vector<std::uint8_t> crop = t.crop(p.rgba.data());
        ASSERT_EQ(crop.size(), static_cast<std::size_t>(c.w) * c.h * 4) << c.what;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(crop[(y * c.w + x) * 4 + k], p.rgba[((y + c.y) * 10 + x + c.x) * 4 + k])
                        << c.what;
    }
}

TEST(PictureTrim, OpaqueAndEmptyPictures) {
    Pixels opaque(5, 4);
    opaque.fill(255);
    eng::PictureTrim t = eng::PictureTrim::find(opaque.rgba.data(), 5, 4);
    EXPECT_TRUE(t.opaque);
    EXPECT_TRUE(t.whole());
    // One pixel that lets the background through is enough to blend.
    opaque.set(2, 2, 254);
    t = eng::PictureTrim::find(opaque.rgba.data(), 5, 4);
    EXPECT_FALSE(t.opaque);
    EXPECT_TRUE(t.whole());

    Pixels clear(5, 4);
    t = eng::PictureTrim::find(clear.rgba.data(), 5, 4);
    EXPECT_TRUE(t.empty());
    eng::DrawQuad q;
    q.size = {5, 4};
    eng::DrawQuad out;
    EXPECT_FALSE(t.cut(q, out));
}

// The whole picture's texture coordinates at local point `p` of quad `q`.
std::pair<double, double> wholeUv(const eng::DrawQuad& q, eng::Vec2 p) {
    return {q.u0 + (q.u1 - q.u0) * p.x / q.size.width, q.v1 + (q.v0 - q.v1) * p.y / q.size.height};
}

TEST(PictureTrim, CutQuadSamplesWhatTheWholeQuadSampledWhereTheBoxLies) {
    // A 64 x 48 picture whose box is 20..40 x 10..30 (top-left origin).
    eng::PictureTrim t;
    t.width = 64;
    t.height = 48;
    t.x = 20;
    t.y = 10;
    t.boxWidth = 20;
    t.boxHeight = 20;
    struct Case {
        std::string what;
        float u0, v0, u1, v1;
        eng::Affine transform;
    };
    const eng::Affine turned{0.8f, 0.6f, -1.2f, 1.6f, 300, 200}; // rotated, scaled 1 x 2
    for (const Case& c : std::vector<Case>{
             {"whole picture", 0, 0, 1, 1, {}},
             {"flipped", 1, 0, 0, 1, {}},
             {"turned and stretched", 0, 0, 1, 1, turned},
             {"mirrored by its parent", 0, 0, 1, 1, {-2, 0, 0, 0.5f, 100, 40}},
             {"left part, as a bar shows it", 0, 0, 0.5f, 1, turned},
             {"a part of the box only", 0.4f, 0.3f, 0.5f, 0.5f, {}},
         }) {
        eng::DrawQuad q;
        q.size = {64.0f * (c.u1 - c.u0) * (c.u1 > c.u0 ? 1 : -1), 48.0f * (c.v1 - c.v0)};
        q.u0 = c.u0, q.v0 = c.v0, q.u1 = c.u1, q.v1 = c.v1;
        q.transform = c.transform;
        eng::DrawQuad cut;
        ASSERT_TRUE(t.cut(q, cut)) << c.what;
        auto inverse = q.transform.inverse();
        ASSERT_TRUE(inverse) << c.what;
        // Every point of the cut quad: the same place on screen samples the same texel.
        for (float fx : {0.0f, 0.3f, 0.5f, 1.0f})
            for (float fy : {0.0f, 0.7f, 1.0f}) {
                eng::Vec2 local{fx * cut.size.width, fy * cut.size.height};
                eng::Vec2 screen = cut.transform.apply(local);
                auto [u, v] = wholeUv(q, inverse->apply(screen));
                auto [bu, bv] = wholeUv(cut, local);
                EXPECT_NEAR(bu * t.boxWidth + t.x, u * t.width, 1e-3) << c.what;
                EXPECT_NEAR(bv * t.boxHeight + t.y, v * t.height, 1e-3) << c.what;
                // And it lies in the box.
                EXPECT_GE(u * t.width, t.x - 1e-3) << c.what;
                EXPECT_LE(u * t.width, t.x + t.boxWidth + 1e-3) << c.what;
            }
        // Nothing of the box is left out: the cut spans the box or the quad, whichever ends first.
        double boxFromU = std::max<double>(std::min(c.u0, c.u1) * 64, 20);
        double boxToU = std::min<double>(std::max(c.u0, c.u1) * 64, 40);
        EXPECT_NEAR(cut.size.width, (boxToU - boxFromU) * q.size.width / (std::fabs(c.u1 - c.u0) * 64), 1e-3)
            << c.what;
    }
    // A part of the picture beside the box has nothing to draw.
    eng::DrawQuad beside;
    beside.size = {10, 48};
    beside.u0 = 0;
    beside.u1 = 10.0f / 64;
    eng::DrawQuad cut;
    EXPECT_FALSE(t.cut(beside, cut));
}

} // namespace
