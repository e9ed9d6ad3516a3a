#include "app/AppDelegate.h"
#include "backends/native/NativePictureDecoder.h"
#include "backends/native/SoftwareCanvas.h"

#include "engine/Assets.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <unistd.h>

using namespace eng;
namespace fs = std::filesystem;

namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

Rgb pixel(const SoftwareCanvas& c, int px, int py) {
    const auto* p = &c.pixels()[(static_cast<std::size_t>(py) * c.width() + px) * 4];
    return {p[0], p[1], p[2]};
}

// The pixel that shows design point (x, y).
Rgb at(const SoftwareCanvas& c, float x, float y) {
    int px = static_cast<int>(std::floor(x * c.width() / 640.f));
    int py = static_cast<int>(std::floor((1096.f - y) * c.height() / 1096.f));
    return pixel(c, std::clamp(px, 0, c.width() - 1), std::clamp(py, 0, c.height() - 1));
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

DrawQuad placed(std::string picture, Rect r, Color4 color = {}) {
    DrawQuad q;
    q.picture = std::move(picture);
    q.transform.tx = r.x;
    q.transform.ty = r.y;
    q.size = {r.width, r.height};
    q.color = color;
    return q;
}

DrawQuad fill(Rect r, Color4 color) {
    return placed("", r, color);
}

const Rect kScreen{0, 0, 640, 1096};
// For checks where the canvas size does not matter; keeps sanitizer runs quick.
constexpr int kSmallW = 64, kSmallH = 110;

void expectNear(Rgb actual, Rgb expected, const std::string& where, int tolerance = 1) {
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], tolerance)
            << where << " channel " << k << " got " << actual[0] << "," << actual[1] << "," << actual[2];
}

class SoftwareCanvasTest : public ::testing::Test {
  protected:
    static inline fs::path dir;
    static inline std::unique_ptr<Assets> assets;
    static inline native::NativePictureDecoder decoder;
    static inline std::unique_ptr<TextureCache> textures;

    // Pictures are given as rows of colours, top row first; alpha may be < 255.
    static void writePicture(const std::string& name, int w, int h,
                             const std::vector<std::array<std::uint8_t, 4>>& texels) {
        std::vector<std::uint8_t> data;
        for (auto& t : texels) data.insert(data.end(), t.begin(), t.end());
        ASSERT_TRUE(stbi_write_png((dir / name).c_str(), w, h, 4, data.data(), w * 4));
    }

    // A w x h picture that shows only in the box (bx, by, bw, bh), in changing colours
    // and opacities; the rest is transparent with colours of its own.
    static std::vector<std::array<std::uint8_t, 4>> overlay(int w, int h, int bx, int by, int bw, int bh) {
        std::vector<std::array<std::uint8_t, 4>> texels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool in = x >= bx && x < bx + bw && y >= by && y < by + bh;
                auto c = static_cast<std::uint8_t>((x * 37 + y * 91) % 256);
                texels.push_back({c, static_cast<std::uint8_t>(255 - c), static_cast<std::uint8_t>(x * 9),
                                  static_cast<std::uint8_t>(in ? 40 + (x * 13 + y * 7) % 216 : 0)});
            }
        return texels;
    }

    // Rows of every kind a row of a picture has: transparent gaps short and long,
    // opaque stretches short and long, edges of every opacity; each row shifted.
    static constexpr int kStretchW = 96, kStretchH = 12;
    static std::vector<std::array<std::uint8_t, 4>> stretches() {
        std::vector<std::array<std::uint8_t, 4>> texels;
        for (int y = 0; y < kStretchH; ++y)
            for (int x = 0; x < kStretchW; ++x) {
                const int k = (x + y * 7) % 48;
                const std::uint8_t a = k < 3    ? 0   // a short gap
                                       : k < 23 ? 255 // a long opaque stretch
                                       : k < 30 ? static_cast<std::uint8_t>(k * 37 % 256) // edges
                                       : k < 40 ? 0                                       // a long gap
                                       : k < 45 ? 255 // a short opaque one
                                                : 128;
                texels.push_back({static_cast<std::uint8_t>(x * 11), static_cast<std::uint8_t>(200 - y * 9),
                                  static_cast<std::uint8_t>((x * y) % 256), a});
            }
        return texels;
    }

    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("software_canvas_test_" + std::to_string(getpid()));
        fs::create_directories(dir);
        const std::array<std::uint8_t, 4> r{255, 0, 0, 255}, g{0, 255, 0, 255}, b{0, 0, 255, 255},
            w{255, 255, 255, 255};
        // Quadrants: red top left, green top right, blue bottom left, white bottom right.
        writePicture("quadrants.png", 4, 4, {r, r, g, g, r, r, g, g, b, b, w, w, b, b, w, w});
        writePicture("white.png", 1, 1, {w});
        writePicture("halfblue.png", 1, 1, {{0, 0, 255, 128}});
        // Overlays with wide transparent margins (their colours left as noise, as some
        // tools leave them): one in the middle, one against the top and left edges.
        writePicture("middle.png", 24, 20, overlay(24, 20, 6, 4, 12, 10));
        writePicture("corner.png", 24, 20, overlay(24, 20, 0, 0, 9, 7));
        writePicture("stretches.png", kStretchW, kStretchH, stretches());
        std::ofstream(dir / "broken.png") << "not a picture at all";
        // Whole files whose data is damaged: a PNG whose image data fails its checksum,
        // a JPEG whose scan stops half-way at an end marker.
        std::string png = readAll(dir / "quadrants.png");
        png[png.find("IDAT") + 6] ^= 0x5a;
        std::ofstream(dir / "crc.png", std::ios::binary) << png;
        std::vector<std::uint8_t> noise;
        for (unsigned x = 1; noise.size() < 64 * 64 * 3; x = x * 1103515245u + 12345u)
            noise.push_back(x >> 16);
        ASSERT_TRUE(stbi_write_jpg((dir / "whole.jpg").c_str(), 64, 64, 3, noise.data(), 90));
        std::string jpg = readAll(dir / "whole.jpg");
        std::ofstream(dir / "cut_scan.jpg", std::ios::binary) << jpg.substr(0, jpg.size() / 2) << "\xff\xd9";
        assets = std::make_unique<Assets>(dir.string());
        textures = std::make_unique<TextureCache>(*assets, decoder);
    }
    static void TearDownTestSuite() {
        textures.reset();
        assets.reset();
        fs::remove_all(dir);
    }

    static Bitmap quadrantBitmap() {
        Bitmap bm{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
        return bm;
    }
};

TEST_F(SoftwareCanvasTest, PictureTopRowAppearsAtTheTopOfTheScreen) {
    Bitmap bm = quadrantBitmap();
    DrawQuad fromBitmap = placed("", kScreen);
    fromBitmap.bitmap = &bm;
    for (const DrawQuad& q : {placed("quadrants.png", kScreen), fromBitmap}) {
        SoftwareCanvas c(*textures, app::kDesignSize);
        c.render({{q}});
        std::string what = q.bitmap ? "bitmap" : "picture";
        expectNear(pixel(c, 0, 0), kRed, what + " top left", 0);
        expectNear(pixel(c, 639, 0), kGreen, what + " top right", 0);
        expectNear(pixel(c, 0, 1095), kBlue, what + " bottom left", 0);
        expectNear(pixel(c, 639, 1095), kWhite, what + " bottom right", 0);
    }
}

TEST_F(SoftwareCanvasTest, DesignYGoesUpAndTheFrameStartsBlack) {
    SoftwareCanvas c(*textures, app::kDesignSize);
    c.render({{fill({0, 0, 100, 100}, {0, 1, 0, 1})}});
    expectNear(pixel(c, 0, 1095), kGreen, "bottom left pixel", 0);
    expectNear(pixel(c, 99, 996), kGreen, "last pixel inside", 0);
    expectNear(pixel(c, 100, 1095), kBlack, "right of the quad", 0);
    expectNear(pixel(c, 0, 995), kBlack, "above the quad", 0);
    expectNear(pixel(c, 0, 0), kBlack, "top left", 0);
    EXPECT_EQ(c.pixels()[3], 255);
}

TEST_F(SoftwareCanvasTest, AffineTransformsPlaceEachCornerOfThePicture) {
    struct Case {
        const char* name;
        Affine transform;
        // Design points near the picture's top left, top right, bottom left, bottom right.
        std::array<Vec2, 4> corners;
    };
    const Case cases[] = {
        // Local (x, y) -> (-y, x): the quad turns a quarter counter-clockwise, spanning x 220..420.
        {"rotated 90", {0, 1, -1, 0, 420, 448}, {{{230, 458}, {230, 638}, {410, 458}, {410, 638}}}},
        // Mirrored: spans x 300..500 with the picture's left side on the right.
        {"flipped x", {-1, 0, 0, 1, 500, 448}, {{{490, 638}, {310, 638}, {490, 458}, {310, 458}}}},
        {"flipped y", {1, 0, 0, -1, 300, 648}, {{{310, 458}, {490, 458}, {310, 638}, {490, 638}}}},
        // Non-uniform scale: 200x200 local becomes 100 wide and 400 tall.
        {"scaled", {0.5f, 0, 0, 2, 100, 100}, {{{105, 490}, {195, 490}, {105, 110}, {195, 110}}}},
    };
    const Rgb expected[4] = {kRed, kGreen, kBlue, kWhite};
    const char* cornerNames[4] = {"top left", "top right", "bottom left", "bottom right"};
    for (const Case& tc : cases) {
        DrawQuad q = placed("quadrants.png", {0, 0, 200, 200});
        q.transform = tc.transform;
        SoftwareCanvas c(*textures, app::kDesignSize);
        c.render({{q}});
        for (int k = 0; k < 4; ++k)
            expectNear(at(c, tc.corners[k].x, tc.corners[k].y), expected[k],
                       std::string(tc.name) + " " + cornerNames[k], 0);
    }
}

// The box is cut from the quad by the renderer front, whose corners are floats rounded
// apart from the whole quad's: where those roundings meet a step of the 8-bit filter
// weights (turned or scaled down), a channel may land one level away, nowhere more.
TEST_F(SoftwareCanvasTest, TrimmedPicturesDrawAsTheWholePictureWithinALevel) {
    struct Case {
        std::string what;
        Affine transform;
        std::array<float, 4> uv; // u0 v0 u1 v1
        Color4 color;
        bool additive;
    };
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    const std::array<float, 4> all{0, 0, 1, 1};
    const Color4 plain{1, 1, 1, 1};
    const std::vector<Case> cases = {
        {"in place", {1, 0, 0, 1, 100, 300}, all, plain, false},
        {"between pixels", {1, 0, 0, 1, 100.37f, 300.71f}, all, plain, false},
        {"scaled up", {13.3f, 0, 0, 13.3f, 40.2f, 200.6f}, all, plain, false},
        {"scaled down", {0.61f, 0, 0, 0.61f, 300.1f, 500.9f}, all, plain, false},
        {"turned", {9 * c, 9 * s, -9 * s, 9 * c, 320, 300}, all, plain, false},
        {"flipped", {11, 0, 0, 11, 100, 300}, {1, 0, 0, 1}, plain, false},
        {"mirrored by its parent and turned", {-7 * c, 7 * s, -7 * s, -7 * c, 400, 700}, all, plain, false},
        {"skewed", {10, 3, 5, 8, 120, 310}, all, plain, false},
        {"faded and tinted", {12, 0, 0, 12, 90, 280}, all, {1, 0.6f, 0.3f, 0.45f}, false},
        {"added", {12, 0, 0, 12, 90, 280}, all, {1, 1, 1, 0.8f}, true},
        {"part of it, as a bar shows", {12, 0, 0, 12, 90, 280}, {0, 0, 0.55f, 1}, plain, false},
        {"a part inside its box", {12, 0, 0, 12, 90, 280}, {0.3f, 0.25f, 0.6f, 0.7f}, plain, false},
    };
    // Half size, where every picture is scaled, and full size, where some are at their own.
    SoftwareCanvas whole(*textures, app::kDesignSize, 320, 548),
        trimmed(*textures, app::kDesignSize, 320, 548);
    whole.setTrimming(false);
    for (int side : {320, 640})
        for (const char* picture : {"middle.png", "corner.png"})
            for (const Case& k : cases) {
                whole.reshape(side, side * 1096 / 640, SoftwareCanvas::Order::Rgba);
                trimmed.reshape(side, side * 1096 / 640, SoftwareCanvas::Order::Rgba);
                // Over a background, so that blending shows too.
                DrawQuad q;
                q.picture = picture;
                q.transform = k.transform;
                q.u0 = k.uv[0], q.v0 = k.uv[1], q.u1 = k.uv[2], q.v1 = k.uv[3];
                q.size = {24 * std::fabs(q.u1 - q.u0), 20 * std::fabs(q.v1 - q.v0)};
                q.color = k.color;
                q.additive = k.additive;
                DrawList list{{fill(kScreen, {0.2f, 0.5f, 0.7f, 1}), q}};
                whole.render(list);
                trimmed.render(list);
                long nearly = 0, differ = 0, drawn = 0;
                for (std::size_t i = 0; i < whole.pixels().size(); i += 4) {
                    if (whole.pixels()[i] != 51 || whole.pixels()[i + 1] != 128) ++drawn;
                    for (int ch = 0; ch < 3; ++ch) {
                        const int d = std::abs(whole.pixels()[i + ch] - trimmed.pixels()[i + ch]);
                        nearly += d == 1;
                        differ += d > 1;
                    }
                }
                EXPECT_EQ(differ, 0) << picture << ", " << k.what << ", " << side;
                EXPECT_LE(nearly, 3 + drawn / 100) << picture << ", " << k.what << ", " << side;
                EXPECT_GT(drawn, 4) << picture << ", " << k.what << ", " << side;
            }
    EXPECT_LT(trimmed.pictureBytes(), whole.pictureBytes() / 3);
}

// At its own size a picture's texels are copied or blended a row at a time, its
// transparent stretches skipped: each pixel still shows its texel over what is below
// (or between two texels, half-way between rows), in either byte order, into a frame
// of its own or one whose rows lie further apart.
TEST_F(SoftwareCanvasTest, PicturesAtTheirOwnSizeShowTheirTexels) {
    const auto texels = stretches();
    const Color4 background{0.2f, 0.5f, 0.7f, 1};
    struct Case {
        const char* what;
        float y;     // design y of the picture's bottom edge
        Color4 tint; // and opacity
        bool additive;
    };
    const Case cases[] = {
        {"in place", 500, {1, 1, 1, 1}, false},
        {"half-way between rows", 500.5f, {1, 1, 1, 1}, false},
        {"tinted and faded", 500, {1, 0.5f, 0.25f, 0.6f}, false},
        {"added", 500, {1, 1, 1, 1}, true},
    };
    for (SoftwareCanvas::Order order : {SoftwareCanvas::Order::Rgba, SoftwareCanvas::Order::Bgra})
        for (const Case& k : cases) {
            const std::string what =
                std::string(k.what) + (order == SoftwareCanvas::Order::Bgra ? ", BGRA" : "");
            DrawQuad q = placed("stretches.png", {100, k.y, kStretchW, kStretchH}, k.tint);
            q.additive = k.additive;
            const DrawList list{{fill(kScreen, background), q}};
            SoftwareCanvas c(*textures, app::kDesignSize, 640, 1096, order);
            c.render(list);
            // The same frame into rows of a window's surface, with room at their ends.
            const std::size_t pitch = 640 * 4 + 36;
            std::vector<std::uint8_t> surface(pitch * 1096, 7);
            c.render(list, surface.data(), pitch);
            const int top = 1096 - static_cast<int>(std::ceil(k.y)) - kStretchH;
            long off = 0, elsewhere = 0;
            for (int py = top - 2; py < top + kStretchH + 2; ++py)
                for (int px = 98; px < 100 + kStretchW + 2; ++px) {
                    // What the pixel shows: where its centre falls in the quad (its bottom
                    // edge in, its top out, as design y goes up), texel rows weighed by how
                    // near it is to each, the edge rows held to the last.
                    const float topEdge = 1096 - k.y - kStretchH, centre = py + 0.5f;
                    const bool inside = centre > topEdge && centre <= topEdge + kStretchH;
                    const float ty = std::clamp(centre - topEdge - 0.5f, 0.f, kStretchH - 1.f);
                    float expected[3];
                    for (int ch = 0; ch < 3; ++ch) {
                        float premul = 0, alpha = 0;
                        const int x = px - 100;
                        for (int j : {int(std::floor(ty)), int(std::floor(ty)) + 1}) {
                            const float w = 1 - std::fabs(ty - j);
                            if (!inside || x < 0 || x >= kStretchW || j >= kStretchH || w <= 0) continue;
                            const auto& t = texels[j * kStretchW + x];
                            premul += w * t[3] * t[ch] / 255.f;
                            alpha += w * t[3];
                        }
                        const float tint[3] = {k.tint.r, k.tint.g, k.tint.b};
                        const float below = (&background.r)[ch] * 255;
                        const float src = premul * tint[ch] * k.tint.a;
                        expected[ch] = k.additive ? std::min(255.f, below + src)
                                                  : src + below * (1 - alpha * k.tint.a / 255.f);
                    }
                    const std::uint8_t* p = &c.pixels()[(py * 640 + px) * 4];
                    const bool bgra = order == SoftwareCanvas::Order::Bgra;
                    const int got[3] = {p[bgra ? 2 : 0], p[1], p[bgra ? 0 : 2]};
                    for (int ch = 0; ch < 3; ++ch)
                        if (std::fabs(got[ch] - expected[ch]) > 2) ++off;
                    if (p[3] != 255 || !std::equal(p, p + 4, &surface[py * pitch + px * 4])) ++elsewhere;
                }
            EXPECT_EQ(off, 0) << what;
            EXPECT_EQ(elsewhere, 0) << what << ": the frame into the surface differs, or is not opaque";
            EXPECT_EQ(surface[640 * 4], 7) << what << ": a row's end past the frame was written";
        }
}

TEST_F(SoftwareCanvasTest, UvSubRectangleShowsOnlyThatPartWithoutBleeding) {
    struct Case {
        float u0, v0, u1, v1;
        Rgb colour;
    };
    const Case cases[] = {
        {0, 0, 0.5f, 0.5f, kRed},   {0.5f, 0, 1, 0.5f, kGreen}, {0, 0.5f, 0.5f, 1, kBlue},
        {0.5f, 0.5f, 1, 1, kWhite}, {0, 0, 0.5f, 1, {}}, // a bar at half: left half of the picture, stretched
                                                         // full width
    };
    for (const Case& tc : cases) {
        DrawQuad q = placed("quadrants.png", {100, 100, 300, 200});
        q.u0 = tc.u0, q.v0 = tc.v0, q.u1 = tc.u1, q.v1 = tc.v1;
        SoftwareCanvas c(*textures, app::kDesignSize);
        c.render({{q}});
        std::string where = "uv " + std::to_string(tc.u0) + "," + std::to_string(tc.v0);
        if (tc.colour == Rgb{}) {
            // Its right edge must not pick up the green from beyond u = 0.5.
            expectNear(at(c, 399.5f, 299.5f), kRed, "bar top right", 0);
            expectNear(at(c, 399.5f, 100.5f), kBlue, "bar bottom right", 0);
            continue;
        }
        for (Vec2 p : {Vec2{100.5f, 100.5f}, Vec2{399.5f, 100.5f}, Vec2{100.5f, 299.5f}, Vec2{399.5f, 299.5f},
                       Vec2{250, 200}})
            expectNear(at(c, p.x, p.y), tc.colour, where, 0);
    }
}

TEST_F(SoftwareCanvasTest, BlendingCombinesTintOpacityAndPictureAlpha) {
    struct Case {
        const char* name;
        Color4 background;
        std::string picture;
        Color4 color;
        bool additive;
        Rgb expected;
    };
    const Case cases[] = {
        {"opaque over white", {1, 1, 1, 1}, "", {1, 0, 0, 1}, false, {255, 0, 0}},
        {"half opacity", {1, 1, 1, 1}, "", {1, 0, 0, 0.5f}, false, {255, 128, 128}},
        {"zero opacity", {1, 1, 1, 1}, "", {1, 0, 0, 0}, false, {255, 255, 255}},
        {"tint", {0, 0, 0, 1}, "white.png", {0.5f, 1, 0.25f, 1}, false, {128, 255, 64}},
        {"picture alpha", {1, 1, 1, 1}, "halfblue.png", {1, 1, 1, 1}, false, {127, 127, 255}},
        {"picture alpha and opacity", {1, 1, 1, 1}, "halfblue.png", {1, 1, 1, 0.5f}, false, {191, 191, 255}},
        {"additive adds", {0.2f, 0.2f, 0.2f, 1}, "", {1, 0.5f, 0, 0.5f}, true, {179, 115, 51}},
        {"additive saturates", {1, 1, 1, 1}, "", {1, 0, 0, 1}, true, {255, 255, 255}},
        {"additive with picture alpha", {0, 0, 0, 1}, "halfblue.png", {1, 1, 1, 1}, true, {0, 0, 128}},
    };
    for (const Case& tc : cases) {
        DrawQuad top = placed(tc.picture, {0, 0, 50, 50}, tc.color);
        top.additive = tc.additive;
        SoftwareCanvas c(*textures, app::kDesignSize, kSmallW, kSmallH);
        c.render({{fill(kScreen, tc.background), top}});
        expectNear(at(c, 25, 25), tc.expected, tc.name);
    }
}

TEST_F(SoftwareCanvasTest, FadeBlackDarkensTheWholeFrame) {
    const std::pair<float, int> cases[] = {{0, 255}, {0.25f, 191}, {1, 0}, {2, 0}, {-1, 255}};
    for (auto [fade, level] : cases) {
        SoftwareCanvas c(*textures, app::kDesignSize, kSmallW, kSmallH);
        DrawList list{{fill(kScreen, {1, 1, 1, 1})}, fade};
        c.render(list);
        expectNear(pixel(c, 0, 0), {level, level, level}, "fade " + std::to_string(fade));
        expectNear(pixel(c, kSmallW - 1, kSmallH - 1), {level, level, level}, "fade " + std::to_string(fade));
    }
}

TEST_F(SoftwareCanvasTest, UnloadablePictureDrawsNothingAndIsReportedOnce) {
    const std::pair<std::string, std::string> cases[] = {
        {"no_such_picture.png", "makeover: missing picture no_such_picture.png: no such file in "},
        {"broken.png", "makeover: broken picture broken.png: "},
        {"crc.png", "makeover: broken picture crc.png: "},
        {"cut_scan.jpg", "makeover: broken picture cut_scan.jpg: "},
    };
    for (const auto& [name, line] : cases) {
        DrawList list{{fill(kScreen, {0, 0, 1, 1}), placed(name, kScreen), placed(name, {0, 0, 10, 10})}};
        testing::internal::CaptureStderr();
        // Every screenshot draws on a canvas of its own; the file is still reported once.
        for (int shot = 0; shot < 3; ++shot) {
            SoftwareCanvas c(*textures, app::kDesignSize, kSmallW, kSmallH);
            c.render(list);
            c.render(list);
            expectNear(pixel(c, 0, 0), kBlue, name, 0);
            expectNear(pixel(c, 0, kSmallH - 1), kBlue, name, 0);
        }
        std::string err = testing::internal::GetCapturedStderr();
        auto first = err.find(line);
        ASSERT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find(name, first + line.size()), std::string::npos) << err;
        EXPECT_EQ(assets->problems().count(name), 1u);
    }
}

TEST_F(SoftwareCanvasTest, OtherCanvasSizesStretchEachAxisOnItsOwn) {
    const std::pair<int, int> sizes[] = {{320, 548}, {1280, 548}, {100, 2000}};
    for (auto [w, h] : sizes) {
        SoftwareCanvas c(*textures, app::kDesignSize, w, h);
        ASSERT_EQ(c.width(), w);
        ASSERT_EQ(c.height(), h);
        ASSERT_EQ(c.pixels().size(), static_cast<std::size_t>(w) * h * 4);
        // The top right quarter of the design area, then the picture's orientation.
        c.render({{fill({320, 548, 320, 548}, {0, 1, 0, 1})}});
        std::string where = std::to_string(w) + "x" + std::to_string(h);
        expectNear(pixel(c, w / 2, 0), kGreen, where + " quarter top left", 0);
        expectNear(pixel(c, w - 1, h / 2 - 1), kGreen, where + " quarter bottom right", 0);
        expectNear(pixel(c, w / 2 - 1, 0), kBlack, where + " left of quarter", 0);
        expectNear(pixel(c, w - 1, h / 2), kBlack, where + " below quarter", 0);
        c.render({{placed("quadrants.png", kScreen)}});
        expectNear(pixel(c, 0, 0), kRed, where + " picture top left", 0);
        expectNear(pixel(c, w - 1, h - 1), kWhite, where + " picture bottom right", 0);
    }
}

TEST_F(SoftwareCanvasTest, DegenerateAndHugeQuadsAreSafe) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Affine transform;
        Size size;
        bool coversScreen;
        float u1 = 1;
    };
    const Case cases[] = {
        {"zero size", {}, {0, 100}, false},
        {"negative size", {}, {-100, -100}, false},
        {"nan size", {}, {nan, 100}, false},
        {"nan transform", {nan, 0, 0, 1, 0, 0}, {100, 100}, false},
        {"infinite translation", {1, 0, 0, 1, inf, 0}, {100, 100}, false},
        {"zero scale", {0, 0, 0, 0, 10, 10}, {100, 100}, false},
        {"far off screen", {1, 0, 0, 1, 1e30f, -1e30f}, {100, 100}, false},
        {"huge scale", {1e30f, 0, 0, 1e30f, -1e30f, -1e30f}, {2, 2}, true},
        {"huge rotated", {1e6f, 1e6f, -1e6f, 1e6f, 320, -1e9f}, {1e4f, 1e4f}, true},
        {"tiny scale", {1e-30f, 0, 0, 1e-30f, 5, 5}, {100, 100}, false},
        {"nan uv", {}, {640, 1096}, false, nan},
    };
    for (const Case& tc : cases) {
        DrawQuad q = placed("quadrants.png", {0, 0, 1, 1});
        q.transform = tc.transform;
        q.size = tc.size;
        q.u1 = tc.u1;
        DrawQuad plain = q;
        plain.picture.clear();
        SoftwareCanvas c(*textures, app::kDesignSize, kSmallW, kSmallH);
        c.render({{plain}});
        Rgb expected = tc.coversScreen ? kWhite : kBlack;
        expectNear(pixel(c, 0, 0), expected, tc.name, 0);
        expectNear(pixel(c, kSmallW - 1, kSmallH - 1), expected, tc.name, 0);
        c.render({{q}}); // sampled pictures must stay inside the texture
    }
    Bitmap bad{4, 4, {1, 2, 3}}; // fewer bytes than its size claims
    DrawQuad q = placed("", kScreen);
    q.bitmap = &bad;
    SoftwareCanvas c(*textures, app::kDesignSize, kSmallW, kSmallH);
    c.render({{q}});
    expectNear(pixel(c, kSmallW / 2, kSmallH / 2), kBlack, "short bitmap", 0);
}

TEST_F(SoftwareCanvasTest, WritePngRoundTripsAndReportsFailure) {
    SoftwareCanvas c(*textures, app::kDesignSize, kSmallW, kSmallH);
    c.render({{placed("quadrants.png", kScreen)}});
    fs::path out = dir / "shots" / "nested" / "frame.png";
    std::string error;
    ASSERT_TRUE(c.writePng(out.string(), &error)) << error;
    int w = 0, h = 0, n = 0;
    std::uint8_t* data = stbi_load(out.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kSmallW);
    EXPECT_EQ(h, kSmallH);
    EXPECT_TRUE(std::equal(c.pixels().begin(), c.pixels().end(), data));
    stbi_image_free(data);

    // A regular file stands where a folder is needed.
    EXPECT_FALSE(c.writePng((dir / "white.png" / "frame.png").string(), &error));
    EXPECT_NE(error.find("white.png"), std::string::npos) << error;
    EXPECT_FALSE(c.writePng((dir / "shots").string(), &error)); // a folder, not a file
    EXPECT_NE(error.find("shots"), std::string::npos) << error;
    // A full disk: the file opens, its writes fail.
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(c.writePng("/dev/full", &error));
        EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
    }
}

} // namespace
