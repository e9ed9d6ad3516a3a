/*
 * Paints shapes into a float canvas and converts the result to bytes. Most shapes give
 * Canvas::fill a bounding box, a signed distance function and a colour; fill turns distance into
 * coverage and blends pixel by pixel. Stars go through polygon and arcs through stroke. Colours
 * are stored premultiplied by alpha until pixels() exports them, so code that changes the buffer
 * must scale colour and alpha together.
 */
#include "Canvas.h"

namespace art {

Rgb rgb255(int r, int g, int b) {
    return {r / 255.f, g / 255.f, b / 255.f};
}
// t is not clamped: 0 gives a, 1 gives b, and values outside that range go beyond the two colours.
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
float luma(Rgb c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

Rgb hsl(float hue, float s, float l) {
    const float c = (1 - std::fabs(2 * l - 1)) * s;
    // The double fmod wraps negative hues: -30 becomes 330, which is 5.5 sixths of the circle. At
    // full saturation and lightness 0.5 that gives (1, 0, 0.5).
    const float hp = std::fmod(std::fmod(hue, 360.f) + 360.f, 360.f) / 60.f;
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.f) - 1));
    Rgb o;
    if (hp < 1)
        o = {c, x, 0};
    else if (hp < 2)
        o = {x, c, 0};
    else if (hp < 3)
        o = {0, c, x};
    else if (hp < 4)
        o = {0, x, c};
    else if (hp < 5)
        o = {x, 0, c};
    else
        o = {c, 0, x};
    // Shifts the three channels equally, so that the largest and smallest average to l.
    const float m = l - c / 2;
    return {o.r + m, o.g + m, o.b + m};
}

// 32-bit FNV-1a. Reading bytes as unsigned keeps the hash equal on platforms whose char is signed;
// the multiplication wraps on purpose.
uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A margin over half a side makes that side negative; roundBox draws nothing for such a box.
BoxF inset(BoxF b, float m) {
    return {b.x + m, b.y + m, b.w - 2 * m, b.h - 2 * m};
}

// aspect is width over height and must be positive. A 200 by 100 box with aspect 1 first tries 200
// by 200, is too tall, and becomes 100 by 100.
BoxF fit(BoxF b, float aspect) {
    float w = b.w, h = b.w / aspect;
    if (h > b.h) h = b.h, w = b.h * aspect;
    return {b.cx() - w / 2, b.cy() - h / 2, w, h};
}

// Starts fully transparent, with the clip covering the whole canvas.
Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.f), clip_{0, 0, w, h} {}

void Canvas::blend(int x, int y, Rgb c, float a) {
    // The clip is the only bounds test here, so a region given to setClip must lie within the
    // canvas.
    if (x < clip_.x || y < clip_.y || x >= clip_.x + clip_.w || y >= clip_.y + clip_.h || a <= 0) return;
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    // Source-over on premultiplied values: white at 0.5 on an empty pixel stores 0.5 in all four
    // channels, and a second coat brings them to 0.75.
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

// Tests the canvas bounds, not the clip. Colour shrinks with alpha, which keeps the pixel
// premultiplied.
void Canvas::erase(int x, int y, float keep) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    for (int k = 0; k < 4; ++k) p[k] *= keep;
}

float Canvas::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return px_[(static_cast<size_t>(y) * w_ + x) * 4 + 3];
}

static unsigned char toByte(float v) {
    return static_cast<unsigned char>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// Four channels give straight RGBA and ignore `under`; three give opaque RGB laid over it.
Bytes Canvas::pixels(int channels, Rgb under) const {
    Bytes out(static_cast<size_t>(w_) * h_ * channels);
    for (size_t i = 0, n = static_cast<size_t>(w_) * h_; i < n; ++i) {
        const float* p = &px_[i * 4];
        const float a = p[3];
        float rgb[3];
        if (channels == 4) {
            // A fully transparent pixel has no colour to recover, so it becomes black instead of
            // dividing by zero.
            const float inv = a > 0 ? 1 / a : 0.f;
            for (int k = 0; k < 3; ++k) rgb[k] = p[k] * inv;
        } else {
            rgb[0] = p[0] + under.r * (1 - a), rgb[1] = p[1] + under.g * (1 - a),
            rgb[2] = p[2] + under.b * (1 - a);
        }
        for (int k = 0; k < 3; ++k) out[i * channels + k] = toByte(rgb[k]);
        if (channels == 4) out[i * 4 + 3] = toByte(a);
    }
    return out;
}

// An estimate for ellipses, exact for circles: with radius 10 and a point 12 from the centre, k0
// is 1.2, k1 is 0.12 and the result is 2. Neither radius may be zero.
float sdEllipse(V2 p, V2 c, V2 r) {
    const V2 d = p - c;
    const float k0 = std::sqrt((d.x / r.x) * (d.x / r.x) + (d.y / r.y) * (d.y / r.y));
    const float k1 =
        std::sqrt((d.x / (r.x * r.x)) * (d.x / (r.x * r.x)) + (d.y / (r.y * r.y)) * (d.y / (r.y * r.y)));
    // At the centre the formula would be 0 / 0; the nearest edge is the smaller radius away.
    if (k1 < 1e-6f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1) / k1;
}

float sdRoundBox(V2 p, V2 c, V2 half, float radius) {
    // Limits the corner to half the shorter side, so an oversized radius gives a pill shape.
    radius = std::max(0.f, std::min({radius, half.x, half.y}));
    // Measures to the box shrunk by the radius, which is taken off again at the end. With half
    // sides 10 and 5, radius 2 and a point 13 to the right, qx is 5 and the result is 3.
    const float qx = std::fabs(p.x - c.x) - (half.x - radius);
    const float qy = std::fabs(p.y - c.y) - (half.y - radius);
    const float outside =
        std::sqrt(std::max(qx, 0.f) * std::max(qx, 0.f) + std::max(qy, 0.f) * std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float sdSegment(V2 p, V2 a, V2 b, float radius) {
    const V2 pa = p - a, ba = b - a;
    // Clamping keeps the nearest point between the ends, which makes them round. The small floor
    // avoids dividing by zero when a equals b, giving a disc.
    const float h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-6f), 0.f, 1.f);
    return length(pa - ba * h) - radius;
}

// Needs at least one point, as v[0] is read at once. The last point joins the first, and distances
// stay squared until the single root at the end.
float sdPolygon(V2 p, const std::vector<V2>& v) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const V2 e = v[j] - v[i], w = p - v[i];
        const V2 b = w - e * std::clamp(dot(w, e) / std::max(dot(e, e), 1e-9f), 0.f, 1.f);
        d = std::min(d, dot(b, b));
        // Flips the sign for each edge a horizontal ray from p crosses, so either winding works.
        // The half-open test on y counts a vertex shared by two edges once.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

void ellipse(Canvas& cv, V2 c, V2 r, Rgb col, float alpha) {
    if (r.x <= 0 || r.y <= 0) return;
    cv.fill(
        c.x - r.x, c.y - r.y, c.x + r.x, c.y + r.y, [&](V2 p) { return sdEllipse(p, c, r); }, solid(col),
        alpha);
}

void ring(Canvas& cv, V2 c, V2 r, float thick, Rgb col, float alpha) {
    if (r.x <= 0 || r.y <= 0) return;
    // The band reaches half the thickness to each side of the outline.
    cv.fill(
        c.x - r.x - thick, c.y - r.y - thick, c.x + r.x + thick, c.y + r.y + thick,
        [&](V2 p) { return std::fabs(sdEllipse(p, c, r)) - thick / 2; }, solid(col), alpha);
}

void roundBox(Canvas& cv, V2 c, V2 half, float radius, Rgb col, float alpha) {
    if (half.x <= 0 || half.y <= 0) return;
    cv.fill(
        c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y,
        [&](V2 p) { return sdRoundBox(p, c, half, radius); }, solid(col), alpha);
}

void capsule(Canvas& cv, V2 a, V2 b, float radius, Rgb col, float alpha) {
    if (radius <= 0) return;
    cv.fill(
        std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
        std::max(a.y, b.y) + radius, [&](V2 p) { return sdSegment(p, a, b, radius); }, solid(col), alpha);
}

void polygon(Canvas& cv, const std::vector<V2>& v, Rgb col, float alpha) {
    // Fewer than three points enclose no area; this also keeps empty lists away from sdPolygon.
    if (v.size() < 3) return;
    float x0 = v[0].x, y0 = v[0].y, x1 = x0, y1 = y0;
    for (const V2& q : v) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    cv.fill(
        x0, y0, x1, y1, [&](V2 p) { return sdPolygon(p, v); }, solid(col), alpha);
}

void stroke(Canvas& cv, const std::vector<V2>& pts, float radius, Rgb col, float alpha) {
    if (pts.size() < 2 || radius <= 0) return;
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (const V2& q : pts) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // One field for the whole path, so overlapping joints are not painted twice.
    cv.fill(
        x0 - radius, y0 - radius, x1 + radius, y1 + radius,
        [&](V2 p) {
            float d = 1e9f;
            for (size_t i = 0; i + 1 < pts.size(); ++i)
                d = std::min(d, sdSegment(p, pts[i], pts[i + 1], radius));
            return d;
        },
        solid(col), alpha);
}

void arc(Canvas& cv, V2 c, V2 r, float a0, float a1, float thick, Rgb col, float alpha) {
    std::vector<V2> pts;
    // One segment per 6 degrees but at least 8: a 90 degree arc gets 15, a 30 degree one 8. The
    // sweep may run either way, and stroke's round ends reach past both angles.
    const int steps = std::max(8, static_cast<int>(std::fabs(a1 - a0) / 6));
    for (int i = 0; i <= steps; ++i) {
        const float a = (a0 + (a1 - a0) * i / steps) * 3.14159265f / 180.f;
        pts.push_back({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)});
    }
    stroke(cv, pts, thick / 2, col, alpha);
}

void star(Canvas& cv, V2 c, float r, Rgb col, float alpha, float inner) {
    std::vector<V2> v;
    // Ten corners, 36 degrees apart, alternate between outer and inner radius, starting with a tip
    // straight up at -90.
    for (int i = 0; i < 10; ++i) v.push_back(polar(c, i % 2 ? r * inner : r, -90 + i * 36.f));
    polygon(cv, v, col, alpha);
}

void heart(Canvas& cv, V2 c, float r, Rgb col, float alpha) {
    const float lobe = 0.52f * r;
    cv.fill(
        c.x - r, c.y - r, c.x + r, c.y + r,
        [&](V2 p) {
            const float a = sdEllipse(p, {c.x - 0.48f * r, c.y - 0.3f * r}, {lobe, lobe});
            const float b = sdEllipse(p, {c.x + 0.48f * r, c.y - 0.3f * r}, {lobe, lobe});
            const float t = sdPolygon(p, {{c.x - 0.97f * r, c.y - 0.15f * r},
                                          {c.x + 0.97f * r, c.y - 0.15f * r},
                                          {c.x, c.y + 0.95f * r}});
            // The minimum joins two discs and a triangle into one shape, so a translucent heart
            // has no darker overlaps.
            return std::min({a, b, t});
        },
        solid(col), alpha);
}

// Returns steps + 1 points, both ends included; steps must be positive. Halfway, the weights of a,
// b and c are 0.25, 0.5 and 0.25.
std::vector<V2> curve(V2 a, V2 b, V2 c, int steps) {
    std::vector<V2> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps, u = 1 - t;
        out.push_back(a * (u * u) + b * (2 * u * t) + c * (t * t));
    }
    return out;
}

void gradientBox(Canvas& cv, BoxF b, float radius, Rgb top, Rgb bottom, float alpha) {
    cv.fill(
        b.x, b.y, b.x + b.w, b.y + b.h,
        [&](V2 p) {
            return sdRoundBox(p, b.c(), {b.w / 2, b.h / 2}, radius);
        },
        [&](V2 p) { return mix(top, bottom, std::clamp((p.y - b.y) / b.h, 0.f, 1.f)); }, alpha);
}

} // namespace art
