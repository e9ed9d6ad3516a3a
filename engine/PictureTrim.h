#pragma once

#include "engine/DrawList.h"

#include <cstdint>
#include <vector>

namespace eng {

// The part of a decoded picture worth keeping. Girl-part overlays fill the whole
// screen but show a few lips or a bag: only their box is kept, uploaded and drawn.
// Found after decoding, from the pixels alone, whichever decoder made them.
struct PictureTrim {
    int width = 0; // the whole picture
    int height = 0;
    int x = 0; // the box kept, in picture pixels, origin at the top-left corner
    int y = 0;
    int boxWidth = 0; // 0: not a pixel shows, nothing to draw
    int boxHeight = 0;
    bool opaque = false; // no pixel lets anything through: drawn without blending

    bool empty() const { return boxWidth <= 0 || boxHeight <= 0; }
    bool whole() const { return x == 0 && y == 0 && boxWidth == width && boxHeight == height; }

    // The box of every pixel that shows (alpha above 0), grown by one transparent pixel
    // on each side the picture has room for: filtering then finds the same neighbours at
    // the box's edge as in the whole picture. `rgba` is width x height, row 0 at the top.
    static PictureTrim find(const std::uint8_t* rgba, int width, int height);
    // The box's pixels, rows top to bottom.
    std::vector<std::uint8_t> crop(const std::uint8_t* rgba) const;
    // The step after decoding: `pixels` cut down to their box in place. With trimming
    // off they stay whole and count as not opaque (always blended), as before trimming.
    static PictureTrim keepBox(Bitmap& pixels, bool trimming = true);
    // The part of `q`'s local rectangle (0,0)..(size) where the box lies, for a quad
    // `q` of the whole picture. False when none of the box is in the quad.
    bool localBox(const DrawQuad& q, Rect& out) const;
    // `q` (a quad of the whole picture) cut to the box: sets the transform, size and
    // texture coordinates of `out` (nothing else) to cover only the part of the quad
    // where the box lies, in the box's own texture. False when none of the box is in
    // the quad.
    bool cut(const DrawQuad& q, DrawQuad& out) const;
};

} // namespace eng
