// Drawing for the placeholder pack: small maths, colours, a float canvas clipped to the
// picture's drawing region, signed distance fields and the shapes built on them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

using Bytes = std::vector<unsigned char>;

struct V2 {
    float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float length(V2 a) {
    return std::sqrt(dot(a, a));
}
// The point at angle `deg` (0 right, 90 down: picture y runs down) on a circle.
inline V2 polar(V2 c, float r, float deg) {
    const float a = deg * 3.14159265f / 180.f;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

struct Rgb {
    float r = 0, g = 0, b = 0;
};
Rgb rgb255(int r, int g, int b);
Rgb mix(Rgb a, Rgb b, float t);
inline Rgb lighter(Rgb c, float t) {
    return mix(c, {1, 1, 1}, t);
}
inline Rgb darker(Rgb c, float t) {
    return mix(c, {0, 0, 0}, t);
}
float luma(Rgb c);
Rgb hsl(float hue, float s, float l);
const Rgb kWhite{1, 1, 1};
const Rgb kInk{0.16f, 0.12f, 0.2f};

uint32_t hashName(const std::string& s);

// Deterministic pseudo-random numbers, so the pack is the same on every machine.
class Lcg {
  public:
    explicit Lcg(uint32_t seed) : s_(seed ? seed : 1u) {}
    float next() {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / 16777216.f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }

  private:
    uint32_t s_;
};

struct Region {
    int x = 0, y = 0, w = 0, h = 0;
};

struct BoxF {
    float x = 0, y = 0, w = 0, h = 0;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
    V2 c() const { return {cx(), cy()}; }
    float m() const { return std::min(w, h); }
    // The point at fractions (fx, fy) of the box.
    V2 at(float fx, float fy) const { return {x + fx * w, y + fy * h}; }
    // The part at fractions (fx, fy, fw, fh).
    BoxF part(float fx, float fy, float fw, float fh) const {
        return {x + fx * w, y + fy * h, fw * w, fh * h};
    }
};
BoxF inset(BoxF b, float m);
// The largest box of aspect w:h centred in b.
BoxF fit(BoxF b, float aspect);

// Premultiplied float RGBA; everything drawn is clipped to the drawing region, so the
// pixels around it stay fully transparent.
class Canvas {
  public:
    Canvas(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    void setClip(Region r) { clip_ = r; }

    // Covers the pixels whose centres lie inside the signed distance field (negative
    // inside, in pixels), anti-aliased over one pixel; paint(p) gives the colour.
    template <class Sdf, class Paint>
    void fill(float x0, float y0, float x1, float y1, Sdf&& sdf, Paint&& paint, float alpha = 1.f) {
        const int ix0 = std::max(clip_.x, static_cast<int>(std::floor(x0 - 1)));
        const int iy0 = std::max(clip_.y, static_cast<int>(std::floor(y0 - 1)));
        const int ix1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(x1 + 1)));
        const int iy1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(y1 + 1)));
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                const V2 p{x + 0.5f, y + 0.5f};
                const float cover = std::clamp(0.5f - sdf(p), 0.f, 1.f);
                if (cover > 0) blend(x, y, paint(p), cover * alpha);
            }
    }
    void blend(int x, int y, Rgb c, float a);
    // Multiplies the coverage already there (cuts holes: a = 0 clears).
    void erase(int x, int y, float keep);
    float alphaAt(int x, int y) const;
    Bytes pixels(int channels, Rgb under) const;

  private:
    int w_, h_;
    std::vector<float> px_;
    Region clip_;
};

// Signed distance fields (pixels; negative inside).
float sdEllipse(V2 p, V2 c, V2 r);
float sdRoundBox(V2 p, V2 c, V2 half, float radius);
float sdSegment(V2 p, V2 a, V2 b, float radius);
float sdPolygon(V2 p, const std::vector<V2>& v);

inline auto solid(Rgb c) {
    return [c](V2) { return c; };
}

void ellipse(Canvas& cv, V2 c, V2 r, Rgb col, float alpha = 1);
inline void disc(Canvas& cv, V2 c, float r, Rgb col, float alpha = 1) {
    ellipse(cv, c, {r, r}, col, alpha);
}
void ring(Canvas& cv, V2 c, V2 r, float thick, Rgb col, float alpha = 1);
void roundBox(Canvas& cv, V2 c, V2 half, float radius, Rgb col, float alpha = 1);
inline void roundBox(Canvas& cv, BoxF b, float radius, Rgb col, float alpha = 1) {
    roundBox(cv, b.c(), {b.w / 2, b.h / 2}, radius, col, alpha);
}
void capsule(Canvas& cv, V2 a, V2 b, float radius, Rgb col, float alpha = 1);
void polygon(Canvas& cv, const std::vector<V2>& v, Rgb col, float alpha = 1);
// A thick line through the points (a path of capsules).
void stroke(Canvas& cv, const std::vector<V2>& pts, float radius, Rgb col, float alpha = 1);
// An arc of a circle from angle a0 to a1 degrees (0 right, 90 down).
void arc(Canvas& cv, V2 c, V2 r, float a0, float a1, float thick, Rgb col, float alpha = 1);
// A filled five-pointed star.
void star(Canvas& cv, V2 c, float r, Rgb col, float alpha = 1, float inner = 0.45f);
// A heart, point down.
void heart(Canvas& cv, V2 c, float r, Rgb col, float alpha = 1);
// Quadratic Bezier points from a through control b to c.
std::vector<V2> curve(V2 a, V2 b, V2 c, int steps = 16);
// Vertical gradient fill of a rounded box.
void gradientBox(Canvas& cv, BoxF b, float radius, Rgb top, Rgb bottom, float alpha = 1);

} // namespace art
