#pragma once

#include "engine/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Pixels in memory (a label's text, a decoded picture): RGBA, straight alpha, row 0 at the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Changes whenever the pixels do, unique across bitmaps, so backends can cache uploads.
    std::uint64_t generation = 0;
};

// One textured quad in design space. The quad covers local points (0,0)..(size)
// which `transform` maps to design points (y up). The picture is sampled from the
// sub-rectangle uv0..uv1 (0..1, v = 0 at the top row of the picture).
struct DrawQuad {
    std::string picture;            // asset file name; empty when `bitmap` is set or a plain fill
    const Bitmap* bitmap = nullptr; // owned by the node, alive until the next frame is built
    Affine transform;
    Size size;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color4 color;          // multiplies the picture; a = opacity
    bool additive = false; // particles blend additively
    bool caption = false;  // a sprite's, button's or bar's own picture: named by the captions
};

// What one frame shows, back to front.
struct DrawList {
    std::vector<DrawQuad> quads; // with captions on, their labels come last
    float fadeBlack = 0;         // 0..1, the transition's black overlay over everything
    std::uint64_t scene = 0;     // Scene::serial() of the scene shown, 0 for none
    // The scenes paused under it (a push), which come back as they were when popped.
    std::vector<std::uint64_t> covered = {};
    void clear() {
        quads.clear();
        fadeBlack = 0;
        scene = 0;
        covered.clear();
    }
};

} // namespace eng
