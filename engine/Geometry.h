#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace eng {

// Design points: origin bottom left, y upwards.
struct Vec2 {
    float x = 0;
    float y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    // An empty box (a node at scale 0) contains no point, not even its corner.
    bool contains(Vec2 p) const {
        return width > 0 && height > 0 && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

struct Color3 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    bool operator==(const Color3&) const = default;
};

struct Color4 {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // None for a flat transform (a scale of 0): it maps the plane onto a line or a point.
    std::optional<Affine> inverse() const {
        float det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) return std::nullopt;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Affine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

} // namespace eng
