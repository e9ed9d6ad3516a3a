#include "backends/headless/SoftwareCanvas.h"

#include "engine/PictureTrim.h"
#include "engine/TextureCache.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

namespace eng {

namespace {

// Keeps a mistaken size request from allocating gigabytes.
constexpr int kMaxSide = 16384;

float unit(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
} // also maps NaN to 0

// The frame is opaque: RGB (each pixel's fourth byte left out), rows unfiltered, a
// light compression. Flat colours pack as small as with heavier settings in a
// fraction of the time. Apart so nothing with a destructor lives across libpng's
// jump back on an error (a full disk).
bool writeRows(std::FILE* file, int width, int height, const std::uint8_t* rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<std::size_t>(y) * width * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

const std::uint8_t kWhite[4] = {255, 255, 255, 255};

} // namespace

struct SoftwareCanvas::Picture {
    Bitmap pixels;   // the box that shows
    bool ok = false; // false when the picture could not be decoded
    Texture texture;
};

SoftwareCanvas::SoftwareCanvas(TextureCache& textures, Size design)
    : SoftwareCanvas(textures, design, static_cast<int>(design.width), static_cast<int>(design.height)) {}

SoftwareCanvas::SoftwareCanvas(TextureCache& textures, Size design, int width, int height)
    : textures_(textures), design_(design), width_(std::clamp(width, 1, kMaxSide)),
      height_(std::clamp(height, 1, kMaxSide)) {
    accum_.assign(static_cast<std::size_t>(width_) * height_ * 3, 0.f);
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

SoftwareCanvas::~SoftwareCanvas() = default;

const SoftwareCanvas::Texture* SoftwareCanvas::picture(const std::string& name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        auto pic = std::make_unique<Picture>();
        pic->ok = textures_.decode(name, pic->pixels);
        if (pic->ok) {
            PictureTrim trim = PictureTrim::keepBox(pic->pixels, trimming_);
            pic->texture = {trim.width, trim.height,   pic->pixels.rgba.data(), trim.x,
                            trim.y,     trim.boxWidth, trim.boxHeight};
        }
        budget_.hold(name, pic->pixels.rgba.size());
        it = pictures_.emplace(name, std::move(pic)).first;
    }
    budget_.drawn(name);
    return it->second->ok ? &it->second->texture : nullptr;
}

void SoftwareCanvas::setTrimming(bool on) {
    if (on == trimming_) return;
    trimming_ = on;
    for (const auto& [name, pic] : pictures_) budget_.release(name);
    pictures_.clear();
}

void SoftwareCanvas::render(const DrawList& list) {
    std::fill(accum_.begin(), accum_.end(), 0.f);
    budget_.beginFrame(list.scene, list.covered);
    for (const DrawQuad& quad : list.quads) drawQuad(quad);
    for (const std::string& name : budget_.overflow()) pictures_.erase(name);
    float keep = 1 - unit(list.fadeBlack);
    std::size_t n = static_cast<std::size_t>(width_) * height_;
    for (std::size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
            float v = std::min(accum_[i * 3 + k], 1.f) * keep;
            pixels_[i * 4 + k] = static_cast<std::uint8_t>(v * 255.f + 0.5f);
        }
        pixels_[i * 4 + 3] = 255;
    }
}

void SoftwareCanvas::drawQuad(const DrawQuad& q) {
    const Affine& t = q.transform;
    const double w = q.size.width, h = q.size.height;
    if (!finite({t.a, t.b, t.c, t.d, t.tx, t.ty, w, h, q.u0, q.u1, q.v0, q.v1})) return;
    if (!(w > 0 && h > 0)) return;
    const float alpha = unit(q.color.a);
    if (alpha <= 0) return;

    Texture tex;
    if (q.bitmap) {
        const Bitmap& b = *q.bitmap;
        if (b.width <= 0 || b.height <= 0 ||
            b.rgba.size() < static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4)
            return;
        tex = {b.width, b.height, b.rgba.data(), 0, 0, b.width, b.height};
    } else if (!q.picture.empty()) {
        const Texture* p = picture(q.picture);
        if (!p) return;
        tex = *p;
    } else {
        tex = {1, 1, kWhite, 0, 0, 1, 1};
    }

    // Local point -> pixel: px = ma*lx + mc*ly + mtx, py = mb*lx + md*ly + mty (pixel y down).
    const double designHeight = design_.height;
    const double sx = width_ / double(design_.width), sy = height_ / designHeight;
    const double ma = sx * t.a, mc = sx * t.c, mtx = sx * t.tx;
    const double mb = -sy * t.b, md = -sy * t.d, mty = sy * (designHeight - t.ty);

    // Where the box lies in the quad: the rest samples only transparent texels, as the
    // box has a transparent border wherever the picture goes on.
    double rx0 = 0, rx1 = w, ry0 = 0, ry1 = h;
    if (!tex.whole()) {
        PictureTrim trim{tex.width, tex.height, tex.x, tex.y, tex.boxWidth, tex.boxHeight, false};
        Rect box;
        if (!trim.localBox(q, box)) return;
        rx0 = box.x, rx1 = double(box.x) + box.width, ry0 = box.y, ry1 = double(box.y) + box.height;
    }
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    for (auto [lx, ly] :
         {std::pair{rx0, ry0}, std::pair{rx1, ry0}, std::pair{rx0, ry1}, std::pair{rx1, ry1}}) {
        double px = ma * lx + mc * ly + mtx, py = mb * lx + md * ly + mty;
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    if (!finite({minX, maxX, minY, maxY})) return;
    const double bx0 = std::max(0.0, std::floor(minX)), bx1 = std::min<double>(width_, std::ceil(maxX));
    const double by0 = std::max(0.0, std::floor(minY)), by1 = std::min<double>(height_, std::ceil(maxY));
    if (!(bx0 < bx1 && by0 < by1)) return;
    const int x0 = static_cast<int>(bx0), x1 = static_cast<int>(bx1);
    const int y0 = static_cast<int>(by0), y1 = static_cast<int>(by1);

    // Pixel -> local.
    const double det = ma * md - mc * mb;
    if (!(std::abs(det) > 0)) return;
    const double ia = md / det, ic = -mc / det, ib = -mb / det, id = ma / det;
    const double itx = -(ia * mtx + ic * mty), ity = -(ib * mtx + id * mty);
    if (!finite({ia, ib, ic, id, itx, ity})) return;

    // Local -> texel space (texel centres at integers); local y = h is the top, v0.
    const double su = (q.u1 - q.u0) / w * tex.width, s0 = q.u0 * tex.width - 0.5;
    const double tv = (q.v0 - q.v1) / h * tex.height, t0 = q.v1 * tex.height - 0.5;
    // Clamp sampling to the sub-rectangle so neighbours in a sheet never bleed in.
    auto texelRange = [](double a, double b, int n) {
        double lo = std::clamp(std::floor(std::min(a, b) * n), 0.0, n - 1.0);
        double hi = std::clamp(std::ceil(std::max(a, b) * n) - 1, lo, n - 1.0);
        return std::pair{static_cast<int>(lo), static_cast<int>(hi)};
    };
    // ... and to the box, whose texels are all there is.
    auto [cx0, cx1] = texelRange(q.u0, q.u1, tex.width);
    auto [cy0, cy1] = texelRange(q.v0, q.v1, tex.height);
    cx0 = std::max(cx0, tex.x), cx1 = std::min(cx1, tex.x + tex.boxWidth - 1);
    cy0 = std::max(cy0, tex.y), cy1 = std::min(cy1, tex.y + tex.boxHeight - 1);
    if (cx0 > cx1 || cy0 > cy1) return;

    // Texel sums come scaled by 255 * 255; fold that in with the tint and opacity.
    const float scale = alpha / (255.f * 255.f);
    const float tint[3] = {unit(q.color.r) * scale, unit(q.color.g) * scale, unit(q.color.b) * scale};
    const std::uint8_t* texels = tex.rgba;
    const std::size_t stride = static_cast<std::size_t>(tex.boxWidth) * 4;

    for (int py = y0; py < y1; ++py) {
        const double yc = py + 0.5;
        const double lx0 = ic * yc + itx, ly0 = id * yc + ity; // local point at x = 0
        auto inside = [&](int px) {
            double xc = px + 0.5, lx = ia * xc + lx0, ly = ib * xc + ly0;
            return lx >= rx0 && lx < rx1 && ly >= ry0 && ly < ry1;
        };
        // Pixel centres where from <= slope*x + base < to, for both local axes.
        double lo = x0 + 0.5, hi = x1 - 0.5;
        bool empty = false;
        auto constrain = [&](double slope, double base, double from, double to) {
            if (slope == 0) {
                if (!(base >= from && base < to)) empty = true;
                return;
            }
            double r1 = (from - base) / slope, r2 = (to - base) / slope;
            lo = std::max(lo, std::min(r1, r2));
            hi = std::min(hi, std::max(r1, r2));
        };
        constrain(ia, lx0, rx0, rx1);
        constrain(ib, ly0, ry0, ry1);
        if (empty || !(lo <= hi)) continue;
        int start = static_cast<int>(std::ceil(lo - 0.5)), end = static_cast<int>(std::floor(hi - 0.5));
        while (start <= end && !inside(start)) ++start;
        while (end >= start && !inside(end)) --end;
        if (start > end) continue;

        const double xs = start + 0.5;
        double s = s0 + su * (ia * xs + lx0), tt = t0 + tv * (ib * xs + ly0);
        const double ds = su * ia, dt = tv * ib;
        float* dst = &accum_[(static_cast<std::size_t>(py) * width_ + start) * 3];
        for (int px = start; px <= end; ++px, s += ds, tt += dt, dst += 3) {
            const double cs = std::clamp(s, double(cx0), double(cx1));
            const double ct = std::clamp(tt, double(cy0), double(cy1));
            const int i0 = static_cast<int>(cs), j0 = static_cast<int>(ct);
            const int i1 = std::min(i0 + 1, cx1), j1 = std::min(j0 + 1, cy1);
            const float fx = static_cast<float>(cs - i0), fy = static_cast<float>(ct - j0);
            // Texels of the picture, found in its box.
            const std::uint8_t* r0 = texels + (j0 - tex.y) * stride;
            const std::uint8_t* r1 = texels + (j1 - tex.y) * stride;
            const int c0 = (i0 - tex.x) * 4, c1 = (i1 - tex.x) * 4;
            const std::uint8_t* p[4] = {r0 + c0, r0 + c1, r1 + c0, r1 + c1};
            float a = 0, rgb[3] = {0, 0, 0};
            if (fx == 0 && fy == 0) {
                // On a texel's centre (a picture at its own size, in place): that texel
                // alone, just as the four weights below would give it.
                if (p[0][3] == 0) continue;
                a = p[0][3];
                rgb[0] = a * p[0][0], rgb[1] = a * p[0][1], rgb[2] = a * p[0][2];
            } else {
                if ((p[0][3] | p[1][3] | p[2][3] | p[3][3]) == 0) continue; // transparent margins are common
                const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
                // Filter premultiplied so transparent texels do not darken edges.
                for (int k = 0; k < 4; ++k) {
                    float wa = wt[k] * p[k][3];
                    a += wa;
                    rgb[0] += wa * p[k][0], rgb[1] += wa * p[k][1], rgb[2] += wa * p[k][2];
                }
            }
            if (q.additive) {
                for (int k = 0; k < 3; ++k) dst[k] = std::min(1.f, dst[k] + rgb[k] * tint[k]);
            } else {
                const float keep = 1 - a * alpha * (1.f / 255.f);
                for (int k = 0; k < 3; ++k) dst[k] = rgb[k] * tint[k] + dst[k] * keep;
            }
        }
    }
}

bool SoftwareCanvas::writePng(const std::string& path, std::string* error) const {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) return fail("cannot create folder " + parent.string() + ": " + ec.message());
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return fail("cannot write PNG " + path);
    bool written = writeRows(file, width_, height_, pixels_.data());
    if (std::fclose(file) != 0) written = false;
    return written || fail("cannot write PNG " + path);
}

} // namespace eng
