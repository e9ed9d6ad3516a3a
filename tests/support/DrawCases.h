/*
 * Computes test pictures from per-pixel formulas and builds drawing lists that name them, so both
 * come out the same on every run. The lists hold only file names, so the pictures must be written
 * first, into the folder the drawing code reads its pictures from. Every list begins with the same
 * stretched background and then adds the quads of its case, which gives blending something
 * coloured to work on. The label is the exception to the file names: its quad points at a bitmap
 * in memory that the case itself keeps alive.
 */
#pragma once

// One table of drawing lists that every renderer driver draws, against the software
// canvas: transforms, opacity and colour, trimmed pictures, a sheet's part, labels,
// particles, plain fills and a fade, over pictures written into a folder.

#include "engine/DrawList.h"
#include "engine/Geometry.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct DrawCase {
    std::string name;
    eng::DrawList list;
    // The quads hold a raw pointer to this bitmap, so the case must outlive any use of its list.
    // Moving the case is fine, as the bitmap stays where it is on the heap.
    std::shared_ptr<eng::Bitmap> label; // what the list's label quads point at
};

// The cases' pictures, written into `dir`: an opaque background, an overlay that shows
// only in its middle (trimmed to a box), a sheet of two halves, a spark.
inline bool writeDrawCasePictures(const std::filesystem::path& dir) {
    // Runs `pixel` row by row from the top and writes the four bytes it returns for each pixel as
    // RGBA. The && chain below stops at the first picture that fails, leaving the later ones
    // unwritten.
    auto write = [&](const char* name, int w, int h, auto pixel) {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto p = pixel(x, y);
                rgba.insert(rgba.end(), p.begin(), p.end());
            }
        return stbi_write_png((dir / name).c_str(), w, h, 4, rgba.data(), w * 4) != 0;
    };
    using P = std::vector<std::uint8_t>;
    auto b = [](int v) { return static_cast<std::uint8_t>(v); };
    return write("back.png", 16, 16,
                 [&](int x, int y) {
                     return P{b(40 + x * 10), b(60 + y * 8), b(150), 255};
                 }) &&
           write("overlay.png", 40, 30,
                 [&](int x, int y) {
                     const bool in = x >= 12 && x < 28 && y >= 9 && y < 21;
                     // Alpha runs from 90 to 255 inside the box and is 0 outside, while the
                     // colours carry on under the transparent pixels.
                     return P{b(x * 6), b(y * 8), b(200 - x), b(in ? 90 + (x * 7 + y * 5) % 166 : 0)};
                 }) &&
           write("sheet.png", 32, 16,
                 [&](int x, int y) {
                     return x < 16 ? P{230, b(40 + y * 10), 30, 255} : P{20, 200, b(100 + y * 8), 255};
                 }) &&
           write(
               "patches.png", 160, 128,
               [&](int x, int y) {
                   // Opaque on the left, a see-through ring, nothing on the right.
                   const double d = std::hypot(x - 70.0, y - 64.0);
                   // The ring fades over 20 pixels: at distance 40 from the centre alpha is 255 *
                   // 10 / 20, rounded to 128.
                   const int a = x < 40 ? 255 : d < 30 ? 255 : d < 50 ? std::lround(255 * (50 - d) / 20) : 0;
                   return P{b(200 - x), b(60 + y), b(90 + x / 2), b(a)};
               }) &&
           write("spark.png", 8, 8, [&](int x, int y) {
               // The centre lies between the four middle pixels, which get alpha 210; the corners
               // are farther than 4 pixels out and get 0.
               const double d = std::hypot(x - 3.5, y - 3.5) / 4.0;
               return P{255, 240, 200, b(d < 1 ? std::lround((1 - d) * 255) : 0)};
           });
}

inline std::vector<DrawCase> drawCases() {
    auto quad = [](const std::string& picture, eng::Affine t, eng::Size size) {
        eng::DrawQuad q;
        q.picture = picture;
        q.transform = t;
        q.size = size;
        return q;
    };
    // Stretches 16 x 16 to 640 x 1096.
    const eng::DrawQuad back = quad("back.png", {40, 0, 0, 68.5f, 0, 0}, {16, 16});
    const float c = std::cos(0.7f), s = std::sin(0.7f);
    std::vector<DrawCase> out;
    // The returned pointer is good only until the next add, which may move the vector's elements.
    auto add = [&](std::string name, std::vector<eng::DrawQuad> quads) {
        DrawCase k{std::move(name), {}, nullptr};
        k.list.quads.push_back(back);
        for (auto& q : quads) k.list.quads.push_back(q);
        k.list.scene = 1;
        out.push_back(std::move(k));
        return &out.back();
    };
    add("in place", {quad("overlay.png", {2, 0, 0, 2, 100, 300}, {40, 30})});
    add("scaled between pixels", {quad("overlay.png", {7.3f, 0, 0, 7.3f, 30.2f, 250.6f}, {40, 30})});
    add("turned", {quad("overlay.png", {6 * c, 6 * s, -6 * s, 6 * c, 320, 300}, {40, 30})});
    // The negative x scale makes the quad run left from 500 to 260.
    add("mirrored by its parent", {quad("overlay.png", {-6, 0, 0, 5, 500, 300}, {40, 30})});
    {
        eng::DrawQuad q = quad("overlay.png", {6, 0, 0, 6, 90, 280}, {40, 30});
        // Swapped u edges mirror the picture while its place stays the same.
        q.u0 = 1, q.u1 = 0;
        q.color.a = 0.5f;
        add("flipped and faded", {q});
    }
    add("skewed", {quad("overlay.png", {6, 2, 3, 5, 120, 310}, {40, 30})});
    add("a large picture at its own size", {quad("patches.png", {1, 0, 0, 1, 241, 403}, {160, 128})});
    add("a large picture scaled and turned",
        {quad("patches.png", {2.3f * c, 2.3f * s, -2.3f * s, 2.3f * c, 330, 420}, {160, 128})});
    {
        eng::DrawQuad q = quad("sheet.png", {10, 0, 0, 10, 200, 500}, {16, 16});
        // Takes the right 16 of the sheet's 32 columns, so the size is that of the half, not of
        // the sheet.
        q.u0 = 0.5f, q.u1 = 1;
        q.color = {1, 0.5f, 0.25f, 0.8f};
        add("a sheet's half, tinted", {q});
    }
    {
        eng::DrawQuad q = quad("back.png", {20, 0, 0, 20, 160, 400}, {16, 16});
        q.color.a = 0.35f;
        add("an opaque picture faded", {q});
    }
    {
        DrawCase* k = add("a label", {});
        auto label = std::make_shared<eng::Bitmap>();
        label->width = 48, label->height = 16, label->generation = 7;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 48; ++x) {
                // Ink makes slanting steps of 3 x 4 pixel blocks in rows 2 to 13, leaving clear
                // rows above and below.
                const bool ink = (x / 3 + y / 4) % 3 != 0 && y > 1 && y < 14;
                label->rgba.insert(label->rgba.end(),
                                   {250, 250, 255, static_cast<std::uint8_t>(ink ? 255 : 0)});
            }
        eng::DrawQuad q;
        q.bitmap = label.get();
        q.transform = {4, 0, 0, 4, 220, 700};
        q.size = {48, 16};
        q.color = {1, 0.9f, 0.3f, 1};
        k->list.quads.push_back(q);
        k->label = label;
    }
    {
        std::vector<eng::DrawQuad> sparks;
        for (int i = 0; i < 24; ++i) {
            // The sparks spiral out from radius 60 to 198 in a little under one full turn.
            const float a = i * 0.26f, r = 60 + i * 6.0f;
            eng::DrawQuad q =
                quad("spark.png", {3, 0, 0, 3, 320 + r * std::cos(a), 548 + r * std::sin(a)}, {8, 8});
            q.additive = true;
            q.color = {1, 0.3f + (i % 5) * 0.15f, 0.4f, 0.7f};
            sparks.push_back(q);
        }
        add("particles", sparks);
    }
    {
        // Neither a picture nor a bitmap is set, so only the colour fills the 300 x 120 area.
        eng::DrawQuad fill;
        fill.transform = {1, 0, 0, 1, 60, 800};
        fill.size = {300, 120};
        fill.color = {0.2f, 0.6f, 0.9f, 0.7f};
        add("a plain fill", {fill});
    }
    {
        DrawCase* k = add("a fade", {quad("overlay.png", {6, 0, 0, 6, 100, 300}, {40, 30})});
        // The fade belongs to the whole list, not to a quad, so it is set through the pointer
        // after the add.
        k->list.fadeBlack = 0.4f;
    }
    return out;
}

} // namespace testsupport
