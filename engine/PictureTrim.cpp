/*
 * Finds the box of visible pixels in a decoded picture, cuts the pixels down to it and adjusts
 * quads so that the smaller texture lands where the whole picture would have shown it. keepBox()
 * does the first two steps after decoding; cut() does the last when drawing, using localBox() for
 * the geometry. The box is in picture pixels from the top-left, while a quad's local y runs
 * upwards, so the vertical axis is flipped on the way.
 */
#include "engine/PictureTrim.h"

#include <algorithm>
#include <cstring>

namespace eng {

PictureTrim PictureTrim::find(const std::uint8_t* rgba, int width, int height) {
    PictureTrim t;
    t.width = std::max(width, 0);
    t.height = std::max(height, 0);
    if (!rgba || t.width == 0 || t.height == 0) return t;
    // Inverted start values: the first visible pixel replaces them all, and `right` still at -1
    // after the loop means that none was found.
    int left = t.width, right = -1, top = t.height, bottom = -1;
    bool opaque = true;
    const std::size_t stride = static_cast<std::size_t>(t.width) * 4;
    for (int row = 0; row < t.height; ++row) {
        const std::uint8_t* alpha = rgba + row * stride + 3;
        int first = -1, last = -1;
        for (int col = 0; col < t.width; ++col) {
            std::uint8_t a = alpha[col * 4];
            if (a != 255) opaque = false;
            if (a == 0) continue;
            if (first < 0) first = col;
            last = col;
        }
        if (first < 0) continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, row);
        bottom = row;
    }
    t.opaque = opaque;
    if (right < 0) return t; // not a pixel shows
    // Grows the box by one pixel per side within the picture. A lone visible pixel at column 0,
    // row 5 of a 10 x 10 picture gives x 0, y 4 and a box of 2 x 3.
    left = std::max(left - 1, 0);
    top = std::max(top - 1, 0);
    right = std::min(right + 1, t.width - 1);
    bottom = std::min(bottom + 1, t.height - 1);
    t.x = left;
    t.y = top;
    t.boxWidth = right - left + 1;
    t.boxHeight = bottom - top + 1;
    return t;
}

// `rgba` must be the same whole picture that the box was found in, since `width` serves as its row
// length.
std::vector<std::uint8_t> PictureTrim::crop(const std::uint8_t* rgba) const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(boxWidth, 0)) * std::max(boxHeight, 0) *
                                  4);
    if (out.empty() || !rgba) return out;
    const std::size_t row = static_cast<std::size_t>(boxWidth) * 4;
    for (int r = 0; r < boxHeight; ++r)
        std::memcpy(&out[r * row], rgba + ((static_cast<std::size_t>(y) + r) * width + x) * 4, row);
    return out;
}

PictureTrim PictureTrim::keepBox(Bitmap& pixels, bool trimming) {
    PictureTrim t = find(pixels.rgba.data(), pixels.width, pixels.height);
    // The scan's result is dropped except for the picture's size, so the box covers everything.
    if (!trimming) return {t.width, t.height, 0, 0, t.width, t.height, false};
    // A picture with no visible pixel ends up here with a 0 x 0 box, and its pixels are emptied.
    if (!t.whole()) {
        pixels.rgba = t.crop(pixels.rgba.data());
        pixels.width = t.boxWidth;
        pixels.height = t.boxHeight;
    }
    return t;
}

bool PictureTrim::localBox(const DrawQuad& q, Rect& out) const {
    if (empty() || !(q.size.width > 0 && q.size.height > 0)) return false;
    // Along one axis: the span [lo, hi] of 0..length whose texture coordinate, running
    // from `at0` (at 0) to `at1` (at length), lies in [box0, box1].
    auto span = [](double at0, double at1, double length, double box0, double box1, double& lo, double& hi) {
        // A constant coordinate would divide by zero below. The whole span shows one texel line,
        // so it's either all in the box or all out.
        if (at1 == at0) {
            lo = 0;
            hi = length;
            return at0 >= box0 && at0 <= box1;
        }
        // For a box from 0.2 to 0.5 on a quad 200 long showing 0 to 1, the span is 40 to 100. A
        // mirrored quad swaps a and b, hence the min and max.
        double a = (box0 - at0) / (at1 - at0) * length, b = (box1 - at0) / (at1 - at0) * length;
        lo = std::max(0.0, std::min(a, b));
        hi = std::min(length, std::max(a, b));
        return lo < hi;
    };
    double x0, x1, y0, y1;
    // Local y = 0 is the bottom of the quad, which shows v1.
    if (!span(q.u0, q.u1, q.size.width, double(x) / width, double(x + boxWidth) / width, x0, x1) ||
        !span(q.v1, q.v0, q.size.height, double(y) / height, double(y + boxHeight) / height, y0, y1))
        return false;
    out = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
           static_cast<float>(y1 - y0)};
    return out.width > 0 && out.height > 0;
}

// `out` must not be `q` itself: the lambdas below still read q's texture coordinates while those
// of `out` are being written.
bool PictureTrim::cut(const DrawQuad& q, DrawQuad& out) const {
    Rect local;
    if (!localBox(q, local)) return false;
    const double w = q.size.width, h = q.size.height;
    auto u = [&](double lx) { return q.u0 + (q.u1 - q.u0) * lx / w; };
    auto v = [&](double ly) { return q.v1 + (q.v0 - q.v1) * ly / h; };
    // Into the box's own texture, 0..1 across the box.
    auto boxU = [&](double full) {
        // Full-picture coordinate to box coordinate: with width 100, x 20 and boxWidth 30, 0.2
        // becomes 0 and 0.5 becomes 1. The clamp absorbs rounding from the float rectangle.
        return static_cast<float>(std::clamp((full * width - x) / boxWidth, 0.0, 1.0));
    };
    auto boxV = [&](double full) {
        return static_cast<float>(std::clamp((full * height - y) / boxHeight, 0.0, 1.0));
    };
    out.transform = q.transform * Affine{1, 0, 0, 1, local.x, local.y};
    out.size = {local.width, local.height};
    out.u0 = boxU(u(local.x));
    out.u1 = boxU(u(local.x + local.width));
    out.v1 = boxV(v(local.y));
    out.v0 = boxV(v(local.y + local.height));
    return true;
}

} // namespace eng
