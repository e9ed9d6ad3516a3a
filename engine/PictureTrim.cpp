#include "engine/PictureTrim.h"

#include <algorithm>
#include <cstring>

namespace eng {

PictureTrim PictureTrim::find(const std::uint8_t* rgba, int width, int height) {
    PictureTrim t;
    t.width = std::max(width, 0);
    t.height = std::max(height, 0);
    if (!rgba || t.width == 0 || t.height == 0) return t;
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

std::vector<std::uint8_t> PictureTrim::crop(const std::uint8_t* rgba) const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(boxWidth, 0)) * std::max(boxHeight, 0) *
                                  4);
    if (out.empty() || !rgba) return out;
    const std::size_t row = static_cast<std::size_t>(boxWidth) * 4;
    for (int r = 0; r < boxHeight; ++r)
        std::memcpy(&out[r * row], rgba + ((static_cast<std::size_t>(y) + r) * width + x) * 4, row);
    return out;
}

bool PictureTrim::cut(const DrawQuad& q, DrawQuad& out) const {
    if (empty() || !(q.size.width > 0 && q.size.height > 0)) return false;
    // Along one axis: the local span [lo, hi] of 0..length whose texture coordinate,
    // running from `at0` (local 0) to `at1` (local length), lies in [box0, box1].
    struct Span {
        double lo, hi;
    };
    auto span = [](double at0, double at1, double length, double box0, double box1, Span& s) {
        if (at1 == at0) {
            s = {0, length};
            return at0 >= box0 && at0 <= box1;
        }
        double a = (box0 - at0) / (at1 - at0) * length, b = (box1 - at0) / (at1 - at0) * length;
        s = {std::max(0.0, std::min(a, b)), std::min(length, std::max(a, b))};
        return s.lo < s.hi;
    };
    const double w = q.size.width, h = q.size.height;
    const double bu0 = double(x) / width, bu1 = double(x + boxWidth) / width;
    const double bv0 = double(y) / height, bv1 = double(y + boxHeight) / height;
    // Local y = 0 is the bottom of the quad, which shows v1.
    Span sx, sy;
    if (!span(q.u0, q.u1, w, bu0, bu1, sx) || !span(q.v1, q.v0, h, bv0, bv1, sy)) return false;
    auto u = [&](double lx) { return q.u0 + (q.u1 - q.u0) * lx / w; };
    auto v = [&](double ly) { return q.v1 + (q.v0 - q.v1) * ly / h; };
    // Into the box's own texture, 0..1 across the box.
    auto boxU = [&](double full) {
        return static_cast<float>(std::clamp((full * width - x) / boxWidth, 0.0, 1.0));
    };
    auto boxV = [&](double full) {
        return static_cast<float>(std::clamp((full * height - y) / boxHeight, 0.0, 1.0));
    };
    out.transform = q.transform * Affine{1, 0, 0, 1, static_cast<float>(sx.lo), static_cast<float>(sy.lo)};
    out.size = {static_cast<float>(sx.hi - sx.lo), static_cast<float>(sy.hi - sy.lo)};
    out.u0 = boxU(u(sx.lo));
    out.u1 = boxU(u(sx.hi));
    out.v1 = boxV(v(sy.lo));
    out.v0 = boxV(v(sy.hi));
    return true;
}

} // namespace eng
