#include "backends/headless/SoftwareCanvas.h"

#include "engine/PictureTrim.h"
#include "engine/TextureCache.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace eng {

namespace {

// Keeps a mistaken size request from allocating gigabytes.
constexpr int kMaxSide = 16384;
// An opaque black pixel in either order.
constexpr std::uint32_t kBlack = 0xff000000u;

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
// Two pixels, a channel a lane: the width every x86-64 and ARM processor blends at once.
typedef u16 u16x8 __attribute__((vector_size(16)));
typedef u8 u8x8 __attribute__((vector_size(8)));
// One pixel's four channels filtered across two columns, in 32 bits.
typedef u32 u32x4 __attribute__((vector_size(16)));
typedef u16 u16x4 __attribute__((vector_size(8)));
typedef u8 u8x4 __attribute__((vector_size(4)));

float unit(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
} // also maps NaN to 0

// x / 255 rounded, exact for x up to 255 * 255.
inline u32 div255(u32 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}
inline u16x8 div255(u16x8 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline u16x8 load2(const u8* p) {
    u8x8 v;
    std::memcpy(&v, p, 8);
    return __builtin_convertvector(v, u16x8);
}
inline void store2(u8* p, u16x8 v) {
    u8x8 b = __builtin_convertvector(v, u8x8);
    std::memcpy(p, &b, 8);
}
inline u32x4 load4(const u16* p) {
    u16x4 v;
    std::memcpy(&v, p, 8);
    return __builtin_convertvector(v, u32x4);
}
// A pixel's four bytes in four 16-bit lanes of a 64-bit word (in the order 0, 2, 1, 3),
// and back: one multiplication weighs all four.
inline std::uint64_t spread(u32 x) {
    const std::uint64_t v = x;
    return (v & 0x00ff00ffull) | ((v & 0xff00ff00ull) << 24);
}
inline u32 squeeze(std::uint64_t v) {
    return static_cast<u32>((v & 0x00ff00ffull) | ((v >> 24) & 0xff00ff00ull));
}
// a * (256 - f) + b * f in 1/256, rounded, each lane on its own.
inline std::uint64_t between(std::uint64_t a, std::uint64_t b, u32 f) {
    const std::uint64_t sum = a * (256 - f) + b * f + 0x0080008000800080ull;
    return (sum >> 8) & 0x00ff00ff00ff00ffull;
}
inline u32 load32(const u8* p) {
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

// Straight alpha to premultiplied, in place, red and blue swapped for BGRA.
void premultiply(u8* p, std::size_t pixels, bool swap) {
    for (std::size_t i = 0; i < pixels; ++i, p += 4) {
        const u32 a = p[3];
        const u8 r = static_cast<u8>(div255(p[0] * a)), g = static_cast<u8>(div255(p[1] * a)),
                 b = static_cast<u8>(div255(p[2] * a));
        p[0] = swap ? b : r, p[1] = g, p[2] = swap ? r : b;
    }
}

// Source over: dst = src * m + dst * (1 - alpha of src * m), `m` per channel in
// 1/256 (256 leaves the source as it is), `src` premultiplied.
void blendRow(u8* dst, const u8* src, int n, const u16 m[4]) {
    const bool plain = m[0] == 256 && m[1] == 256 && m[2] == 256 && m[3] == 256;
    const u16x8 mv = {m[0], m[1], m[2], m[3], m[0], m[1], m[2], m[3]};
    auto blend2 = [&](u8* d, const u8* s) {
        u16x8 sv = load2(s);
        if (!plain) sv = (sv * mv + 128) >> 8;
        const u16x8 keep = 255 - __builtin_shufflevector(sv, sv, 3, 3, 3, 3, 7, 7, 7, 7);
        store2(d, sv + div255(load2(d) * keep));
    };
    int i = 0;
    // Four at a time: margins left transparent are skipped, opaque middles copied.
    for (; i + 4 <= n; i += 4) {
        const u8* s = src + i * 4;
        u8* d = dst + i * 4;
        const u32 p0 = load32(s), p1 = load32(s + 4), p2 = load32(s + 8), p3 = load32(s + 12);
        if (((p0 | p1 | p2 | p3) & 0xff000000u) == 0) continue;
        if (plain && (p0 & p1 & p2 & p3) >= 0xff000000u) {
            std::memcpy(d, s, 16);
            continue;
        }
        blend2(d, s);
        blend2(d + 8, s + 8);
    }
    for (; i < n; ++i) {
        const u8* s = src + i * 4;
        u8* d = dst + i * 4;
        u32 c[4];
        for (int k = 0; k < 4; ++k) c[k] = plain ? s[k] : (s[k] * u32(m[k]) + 128) >> 8;
        const u32 keep = 255 - c[3];
        for (int k = 0; k < 4; ++k) d[k] = static_cast<u8>(c[k] + div255(d[k] * keep));
    }
}

// Added, each channel saturating at white; the frame stays opaque.
void addRow(u8* dst, const u8* src, int n, const u16 m[4]) {
    const u16x8 mv = {m[0], m[1], m[2], m[3], m[0], m[1], m[2], m[3]};
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const u16x8 sum = load2(dst + i * 4) + ((load2(src + i * 4) * mv + 128) >> 8);
        store2(dst + i * 4, sum > 255 ? 255 : sum);
    }
    for (; i < n; ++i)
        for (int k = 0; k < 4; ++k) {
            u32 v = dst[i * 4 + k] + ((src[i * 4 + k] * u32(m[k]) + 128) >> 8);
            dst[i * 4 + k] = static_cast<u8>(v > 255 ? 255 : v);
        }
}

// Two texel rows weighed (256 - f) and f: out as bytes, or as sums in 1/256 for a
// filter across columns to follow.
void betweenRows(u8* out, const u8* a, const u8* b, u32 f, int bytes) {
    const u16 fa = static_cast<u16>(256 - f), fb = static_cast<u16>(f);
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<u8>(u16(u16(fa * a[i] + fb * b[i]) + 128) >> 8);
}
void betweenRows(u16* out, const u8* a, const u8* b, u32 f, int bytes) {
    const u16 fa = static_cast<u16>(256 - f), fb = static_cast<u16>(f);
    for (int i = 0; i < bytes; ++i) out[i] = u16(fa * a[i] + fb * b[i]);
}

// Texel space in 16.16, kept far from overflow (such places are clamped anyway).
std::int64_t fixed(double v) {
    return std::llround(std::clamp(v, -1e9, 1e9) * 65536.0);
}

// The frame is opaque: RGB (each pixel's fourth byte left out), rows unfiltered, the
// fastest compression. Flat colours pack small in a fraction of the time heavier
// settings take. Apart so nothing with a destructor lives across libpng's jump back
// on an error (a full disk).
bool writeRows(std::FILE* file, int width, int height, const std::uint8_t* pixels, std::size_t pitch,
               bool bgr) {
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
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    if (bgr) png_set_bgr(png);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<std::size_t>(y) * pitch);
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
    Bitmap pixels;   // the box that shows, premultiplied in the canvas's order
    bool ok = false; // false when the picture could not be decoded
    Runs runs;
    Texture texture;
};

void SoftwareCanvas::Runs::build(const std::uint8_t* texels, int width, int height) {
    // Gaps this short are blended through rather than cut out; opaque stretches this
    // long are copied on their own.
    constexpr int kGap = 8, kOpaque = 16;
    rows.clear();
    runs.clear();
    if (width > 0xffff) return; // drawn without runs
    rows.assign(static_cast<std::size_t>(height) + 1, 0);
    for (int y = 0; y < height; ++y) {
        const u8* row = texels + static_cast<std::size_t>(y) * width * 4;
        auto alpha = [&](int x) { return row[x * 4 + 3]; };
        int x = 0;
        while (x < width) {
            while (x < width && alpha(x) == 0) ++x;
            if (x == width) break;
            // A stretch that shows, up to a gap of kGap transparent texels.
            int end = x, last = x;
            while (end < width && end - last <= kGap) {
                if (alpha(end) != 0) last = end;
                ++end;
            }
            end = last + 1;
            // Cut into opaque stretches worth copying and the blended rest.
            int from = x;
            for (int i = x; i < end;) {
                if (alpha(i) != 255) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && alpha(j) == 255) ++j;
                if (j - i >= kOpaque) {
                    if (from < i) runs.push_back({u16(from), u16(i - from), false});
                    runs.push_back({u16(i), u16(j - i), true});
                    from = j;
                }
                i = j;
            }
            if (from < end) runs.push_back({u16(from), u16(end - from), false});
            x = end;
        }
        rows[static_cast<std::size_t>(y) + 1] = static_cast<std::uint32_t>(runs.size());
    }
}

SoftwareCanvas::SoftwareCanvas(TextureCache& textures, Size design)
    : SoftwareCanvas(textures, design, static_cast<int>(design.width), static_cast<int>(design.height)) {}

SoftwareCanvas::SoftwareCanvas(TextureCache& textures, Size design, int width, int height, Order order)
    : textures_(textures), design_(design), width_(0), height_(0), order_(order) {
    reshape(width, height, order);
}

SoftwareCanvas::~SoftwareCanvas() = default;

void SoftwareCanvas::reshape(int width, int height, Order order) {
    width = std::clamp(width, 1, kMaxSide), height = std::clamp(height, 1, kMaxSide);
    if (order != order_) {
        order_ = order;
        releasePictures();
        labels_.clear();
    }
    if (width == width_ && height == height_) return;
    width_ = width, height_ = height;
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

void SoftwareCanvas::releasePictures() {
    for (const auto& [name, pic] : pictures_) budget_.release(name);
    pictures_.clear();
}

const SoftwareCanvas::Texture* SoftwareCanvas::picture(const std::string& name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        auto pic = std::make_unique<Picture>();
        pic->ok = textures_.decode(name, pic->pixels);
        if (pic->ok) {
            PictureTrim trim = PictureTrim::keepBox(pic->pixels, trimming_);
            premultiply(pic->pixels.rgba.data(), static_cast<std::size_t>(trim.boxWidth) * trim.boxHeight,
                        order_ == Order::Bgra);
            if (!trim.empty()) pic->runs.build(pic->pixels.rgba.data(), trim.boxWidth, trim.boxHeight);
            pic->texture = {trim.width,     trim.height, pic->pixels.rgba.data(),
                            trim.x,         trim.y,      trim.boxWidth,
                            trim.boxHeight, trim.opaque, &pic->runs};
        }
        budget_.hold(name, pic->pixels.rgba.size());
        it = pictures_.emplace(name, std::move(pic)).first;
    }
    budget_.drawn(name);
    return it->second->ok ? &it->second->texture : nullptr;
}

void SoftwareCanvas::prepare(const std::string& name) {
    picture(name);
    budget_.prepared(name);
}

bool SoftwareCanvas::label(const Bitmap& b, Texture& out) {
    const std::size_t n = static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
    if (b.width <= 0 || b.height <= 0 || b.rgba.size() < n * 4) return false;
    Label& l = labels_[&b];
    l.used = true;
    if (l.texels.size() != n * 4 || l.generation != b.generation) {
        l.texels.assign(b.rgba.begin(), b.rgba.begin() + static_cast<std::ptrdiff_t>(n * 4));
        premultiply(l.texels.data(), n, order_ == Order::Bgra);
        l.runs.build(l.texels.data(), b.width, b.height);
        l.generation = b.generation;
    }
    out = {b.width, b.height, l.texels.data(), 0, 0, b.width, b.height, false, &l.runs};
    return true;
}

void SoftwareCanvas::setTrimming(bool on) {
    if (on == trimming_) return;
    trimming_ = on;
    releasePictures();
}

void SoftwareCanvas::render(const DrawList& list) {
    render(list, pixels_.data(), static_cast<std::size_t>(width_) * 4);
}

void SoftwareCanvas::render(const DrawList& list, std::uint8_t* target, std::size_t pitch) {
    frame_ = target, pitch_ = pitch;
    // Rows start black when first drawn into, unless a copy covers them whole.
    fresh_.assign(static_cast<std::size_t>(height_), 1);
    for (auto& [b, l] : labels_) l.used = false;
    budget_.beginFrame(list.scene, list.covered);
    for (const DrawQuad& quad : list.quads) drawQuad(quad);
    for (const std::string& name : budget_.overflow()) pictures_.erase(name);
    for (int y = 0; y < height_; ++y)
        if (fresh_[y]) clearRow(y);
    // Labels gone from the frame go (their bitmaps may be gone too).
    std::erase_if(labels_, [](const auto& entry) { return !entry.second.used; });
    const float fade = unit(list.fadeBlack);
    if (fade > 0) {
        const u16 k = static_cast<u16>(std::lround((1 - fade) * 255));
        const u16x8 kv = {k, k, k, 255, k, k, k, 255};
        for (int y = 0; y < height_; ++y) {
            u8* row = frame_ + y * pitch_;
            int x = 0;
            for (; x + 2 <= width_; x += 2) store2(row + x * 4, div255(load2(row + x * 4) * kv));
            for (; x < width_; ++x)
                for (int c = 0; c < 3; ++c) row[x * 4 + c] = static_cast<u8>(div255(row[x * 4 + c] * u32(k)));
        }
    }
    frame_ = nullptr;
}

void SoftwareCanvas::clearRow(int y) {
    u8* row = frame_ + y * pitch_;
    for (int x = 0; x < width_; ++x) std::memcpy(row + x * 4, &kBlack, 4);
    fresh_[y] = 0;
}

void SoftwareCanvas::drawQuad(const DrawQuad& q) {
    const Affine& t = q.transform;
    const double w = q.size.width, h = q.size.height;
    if (!finite({t.a, t.b, t.c, t.d, t.tx, t.ty, w, h, q.u0, q.u1, q.v0, q.v1})) return;
    if (!(w > 0 && h > 0)) return;
    const float alpha = unit(q.color.a);
    // Channel multipliers in 1/256, in the frame's order: the tint with the opacity.
    const float tint[3] = {unit(q.color.r) * alpha, unit(q.color.g) * alpha, unit(q.color.b) * alpha};
    const bool bgra = order_ == Order::Bgra;
    const u16 m[4] = {
        static_cast<u16>(std::lround(tint[bgra ? 2 : 0] * 256)), static_cast<u16>(std::lround(tint[1] * 256)),
        static_cast<u16>(std::lround(tint[bgra ? 0 : 2] * 256)), static_cast<u16>(std::lround(alpha * 256))};
    if (m[3] == 0) return; // nothing shows: every channel's multiplier is as small

    Texture tex;
    if (q.bitmap) {
        if (!label(*q.bitmap, tex)) return;
    } else if (!q.picture.empty()) {
        const Texture* p = picture(q.picture);
        if (!p) return;
        tex = *p;
    } else {
        tex = {1, 1, kWhite, 0, 0, 1, 1, true};
    }

    // Local point -> pixel: px = ma*lx + mc*ly + mtx, py = mb*lx + md*ly + mty (pixel y down).
    const double sx = width_ / double(design_.width), sy = height_ / double(design_.height);
    const double ma = sx * t.a, mc = sx * t.c, mtx = sx * t.tx;
    const double mb = -sy * t.b, md = -sy * t.d, mty = sy * (design_.height - t.ty);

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
    const std::int64_t fx0 = std::int64_t(cx0) << 16, fx1 = std::int64_t(cx1) << 16;
    const std::int64_t fy0 = std::int64_t(cy0) << 16, fy1 = std::int64_t(cy1) << 16;

    const u8* texels = tex.texels;
    const std::size_t stride = static_cast<std::size_t>(tex.boxWidth) * 4;
    const bool plain = m[0] == 256 && m[1] == 256 && m[2] == 256 && m[3] == 256;
    const bool solid = tex.boxWidth == 1 && tex.boxHeight == 1; // one texel: every sample is it
    // Square to the frame: texel x depends on pixel x alone, texel y on pixel y.
    const bool square = ib == 0 && ic == 0;
    row_.resize(static_cast<std::size_t>(width_) * 4);
    if (solid)
        for (int x = 0; x < width_; ++x) std::memcpy(&row_[x * 4], texels, 4);

    // For a square quad, each column's two texels and the weight of the second, made
    // once; `unitFrom`..`unitTo`: columns at the picture's own size, on texel centres.
    int unitFrom = 1, unitTo = 0;
    if (square && !solid) {
        const std::size_t n = static_cast<std::size_t>(x1 - x0);
        col0_.resize(n), col1_.resize(n), colWeight_.resize(n);
        bool steady = true;
        for (int px = x0; px < x1; ++px) {
            const std::int64_t raw = fixed(s0 + su * (ia * (px + 0.5) + itx));
            const std::int64_t s = std::clamp(raw, fx0, fx1);
            const int i0 = static_cast<int>(s >> 16), i1 = std::min(i0 + 1, cx1);
            const u16 f = static_cast<u16>((s & 0xffff) >> 8);
            const std::size_t k = static_cast<std::size_t>(px - x0);
            col0_[k] = (i0 - tex.x) * 4, col1_[k] = (i1 - tex.x) * 4, colWeight_[k] = f;
            if (f == 0 && raw == s) {
                if (unitFrom > unitTo)
                    unitFrom = px;
                else if (px != unitTo + 1 || col0_[k] != col0_[k - 1] + 4)
                    steady = false;
                unitTo = px;
            }
        }
        if (!steady) unitFrom = 1, unitTo = 0;
    }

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
        int n = end - start + 1;
        u8* dst = frame_ + py * pitch_ + static_cast<std::size_t>(start) * 4;

        const u8* src = row_.data();
        if (solid) {
            // The row holds the texel already.
        } else if (square) {
            const std::int64_t tt = std::clamp(fixed(t0 + tv * ly0), fy0, fy1);
            const int j0 = static_cast<int>(tt >> 16), j1 = std::min(j0 + 1, cy1);
            const u32 f = static_cast<u32>((tt & 0xffff) >> 8);
            const u8* r0 = texels + (j0 - tex.y) * stride;
            const u8* r1 = texels + (j1 - tex.y) * stride;
            std::size_t k0 = static_cast<std::size_t>(start - x0);
            // The box's columns where either row shows: all else is transparent.
            int showFrom = 0, showTo = tex.boxWidth;
            if (tex.runs && !tex.runs->rows.empty()) {
                const std::uint32_t* rows = tex.runs->rows.data();
                const Run* all = tex.runs->runs.data();
                showFrom = tex.boxWidth, showTo = 0;
                for (int j : {j0 - tex.y, j1 - tex.y})
                    if (rows[j] < rows[j + 1]) {
                        showFrom = std::min<int>(showFrom, all[rows[j]].x);
                        showTo = std::max<int>(showTo, all[rows[j + 1] - 1].x + all[rows[j + 1] - 1].length);
                    }
                if (showFrom >= showTo) continue;
            }
            if (start >= unitFrom && end <= unitTo) {
                // The picture's own texels, one to a pixel: only where its rows show, the
                // opaque stretches copied.
                const int at = col0_[k0] / 4; // the box's column at `start`
                const bool runs = tex.runs && !tex.runs->rows.empty();
                if (f == 0 && runs) {
                    const Run* r = tex.runs->runs.data() + tex.runs->rows[j0 - tex.y];
                    const Run* rEnd = tex.runs->runs.data() + tex.runs->rows[j0 - tex.y + 1];
                    // An opaque copy across the whole frame needs no black below it.
                    if (fresh_[py] && !(plain && !q.additive && n == width_ && rEnd - r == 1 && r->opaque &&
                                        r->x <= at && r->x + r->length >= at + n))
                        clearRow(py);
                    fresh_[py] = 0;
                    for (; r != rEnd; ++r) {
                        const int a = std::max<int>(r->x, at), b = std::min<int>(r->x + r->length, at + n);
                        if (a >= b) continue;
                        u8* d = dst + static_cast<std::size_t>(a - at) * 4;
                        const u8* sp = r0 + a * 4;
                        if (q.additive)
                            addRow(d, sp, b - a, m);
                        else if (r->opaque && plain)
                            std::memcpy(d, sp, static_cast<std::size_t>(b - a) * 4);
                        else
                            blendRow(d, sp, b - a, m);
                    }
                    continue;
                }
                // Between two rows: over the stretch where either shows.
                int a = at, b = at + n;
                if (runs) {
                    a = std::max(a, showFrom), b = std::min(b, showTo);
                    if (a >= b) continue;
                }
                dst += static_cast<std::size_t>(a - at) * 4;
                if (f == 0)
                    src = r0 + a * 4;
                else
                    betweenRows(row_.data(), r0 + a * 4, r1 + a * 4, f, (b - a) * 4);
                if (fresh_[py]) clearRow(py);
                if (q.additive)
                    addRow(dst, src, b - a, m);
                else
                    blendRow(dst, src, b - a, m);
                continue;
            } else {
                // Only pixels that read a column that shows (columns run either way).
                std::size_t k1 = k0 + static_cast<std::size_t>(n) - 1;
                auto dark = [&](std::size_t k) {
                    return std::max(col0_[k], col1_[k]) < showFrom * 4 ||
                           std::min(col0_[k], col1_[k]) >= showTo * 4;
                };
                while (k0 < k1 && dark(k0)) ++k0;
                while (k1 > k0 && dark(k1)) --k1;
                if (dark(k0)) continue;
                dst = frame_ + py * pitch_ + (static_cast<std::size_t>(x0) + k0) * 4;
                n = static_cast<int>(k1 - k0 + 1);
                // Rows first, over the columns these pixels read; then across the columns.
                const int from = std::min(col0_[k0], col0_[k1]);
                const int to = std::max(col1_[k0], col1_[k1]) + 4;
                between_.resize(static_cast<std::size_t>(to - from));
                betweenRows(between_.data(), r0 + from, r1 + from, f, to - from);
                const u16* v = between_.data();
                u8* out = row_.data();
                for (std::size_t k = k0; k <= k1; ++k, out += 4) {
                    const u32 g = colWeight_[k];
                    const u32x4 a = load4(v + (col0_[k] - from)), b = load4(v + (col1_[k] - from));
                    const u32x4 mix = (a * (256 - g) + b * g + 32768) >> 16;
                    const u8x4 bytes = __builtin_convertvector(mix, u8x4);
                    std::memcpy(out, &bytes, 4);
                }
            }
        } else {
            // Turned or skewed: each pixel's texel point on its own.
            const std::int64_t sBase = fixed(s0 + su * (ia * 0.5 + lx0)), sStep = fixed(su * ia);
            const std::int64_t tBase = fixed(t0 + tv * (ib * 0.5 + ly0)), tStep = fixed(tv * ib);
            u8* out = row_.data();
            std::int64_t sAt = sBase + start * sStep, tAt = tBase + start * tStep;
            for (int px = start; px <= end; ++px, out += 4, sAt += sStep, tAt += tStep) {
                const std::int64_t s = sAt < fx0 ? fx0 : sAt > fx1 ? fx1 : sAt;
                const std::int64_t tt = tAt < fy0 ? fy0 : tAt > fy1 ? fy1 : tAt;
                const int i0 = static_cast<int>(s >> 16), j0 = static_cast<int>(tt >> 16);
                const int i1 = std::min(i0 + 1, cx1), j1 = std::min(j0 + 1, cy1);
                const u32 gx = static_cast<u32>((s & 0xffff) >> 8), gy = static_cast<u32>((tt & 0xffff) >> 8);
                const u8* a0 = texels + (j0 - tex.y) * stride;
                const u8* a1 = texels + (j1 - tex.y) * stride;
                const u32 p00 = load32(a0 + (i0 - tex.x) * 4), p01 = load32(a0 + (i1 - tex.x) * 4);
                const u32 p10 = load32(a1 + (i0 - tex.x) * 4), p11 = load32(a1 + (i1 - tex.x) * 4);
                if (((p00 | p01 | p10 | p11) >> 24) == 0) { // transparent margins are common
                    std::memset(out, 0, 4);
                    continue;
                }
                // Across, then down, the four channels at once in 16-bit lanes.
                const u32 mix = squeeze(between(between(spread(p00), spread(p01), gx),
                                                between(spread(p10), spread(p11), gx), gy));
                std::memcpy(out, &mix, 4);
            }
        }
        if (fresh_[py]) clearRow(py);
        if (q.additive)
            addRow(dst, src, n, m);
        else
            blendRow(dst, src, n, m);
    }
}

bool SoftwareCanvas::writePng(const std::string& path, std::string* error) const {
    return writePng(path, width_, height_, pixels_.data(), static_cast<std::size_t>(width_) * 4, order_,
                    error);
}

bool SoftwareCanvas::writePng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                              std::size_t pitch, Order order, std::string* error) {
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
    bool written = writeRows(file, width, height, pixels, pitch, order == Order::Bgra);
    if (std::fclose(file) != 0) written = false;
    return written || fail("cannot write PNG " + path);
}

} // namespace eng
