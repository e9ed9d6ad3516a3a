#include "backends/native/CanvasDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

void CanvasDriver::Runs::build(const std::uint8_t* texels, int width, int height) {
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

CanvasDriver::CanvasDriver(int width, int height, Order order) : order_(order) {
    resize(width, height);
}

CanvasDriver::~CanvasDriver() = default;

void CanvasDriver::setTarget(std::uint8_t* frame, std::size_t pitch) {
    frame_ = frame, pitch_ = pitch;
}

void CanvasDriver::resize(int width, int height) {
    width_ = std::clamp(width, 1, kMaxSide), height_ = std::clamp(height, 1, kMaxSide);
}

TextureId CanvasDriver::makeTexture(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return 0;
    auto tex = std::make_unique<Texture>();
    tex->width = width, tex->height = height;
    tex->texels.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return add(std::move(tex));
}

TextureId CanvasDriver::adoptTexture(Bitmap& pixels) {
    const std::size_t n = static_cast<std::size_t>(std::max(pixels.width, 0)) * std::max(pixels.height, 0);
    if (n == 0 || pixels.rgba.size() < n * 4) return 0;
    auto tex = std::make_unique<Texture>();
    tex->width = pixels.width, tex->height = pixels.height;
    tex->texels = std::move(pixels.rgba);
    tex->texels.resize(n * 4);
    pixels = Bitmap{};
    return add(std::move(tex));
}

TextureId CanvasDriver::add(std::unique_ptr<Texture> tex) {
    premultiply(tex->texels.data(), static_cast<std::size_t>(tex->width) * tex->height,
                order_ == Order::Bgra);
    tex->runs.build(tex->texels.data(), tex->width, tex->height);
    if (!free_.empty()) {
        const TextureId id = free_.back();
        free_.pop_back();
        textures_[id - 1] = std::move(tex);
        return id;
    }
    textures_.push_back(std::move(tex));
    return static_cast<TextureId>(textures_.size());
}

void CanvasDriver::freeTexture(TextureId id) {
    if (id == 0 || id > textures_.size() || !textures_[id - 1]) return;
    textures_[id - 1].reset();
    free_.push_back(id);
}

Size CanvasDriver::beginFrame() {
    // Rows start black when first drawn into, unless a copy covers them whole.
    fresh_.assign(static_cast<std::size_t>(height_), 1);
    return {static_cast<float>(width_), static_cast<float>(height_)};
}

void CanvasDriver::draw(const DrawBatch& batch) {
    if (!frame_ || batch.texture == 0 || batch.texture > textures_.size()) return;
    const Texture* tex = textures_[batch.texture - 1].get();
    if (!tex) return;
    // Opaque texels are copied by their runs already: an opaque batch is drawn over.
    for (std::size_t i = 0; i < batch.count; ++i) drawQuad(*tex, batch.quads[i], batch.blend == Blend::Add);
}

void CanvasDriver::endFrame() {
    if (!frame_) return;
    for (int y = 0; y < height_; ++y)
        if (fresh_[y]) clearRow(y);
}

bool CanvasDriver::readPixels(Bitmap& out) {
    if (!frame_) return false;
    out.width = width_, out.height = height_;
    out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    const bool swap = order_ == Order::Bgra;
    for (int y = 0; y < height_; ++y) {
        const u8* row = frame_ + y * pitch_;
        u8* o = &out.rgba[static_cast<std::size_t>(y) * width_ * 4];
        for (int x = 0; x < width_; ++x, row += 4, o += 4)
            o[0] = row[swap ? 2 : 0], o[1] = row[1], o[2] = row[swap ? 0 : 2], o[3] = 255;
    }
    return true;
}

void CanvasDriver::clearRow(int y) {
    u8* row = frame_ + y * pitch_;
    for (int x = 0; x < width_; ++x) std::memcpy(row + x * 4, &kBlack, 4);
    fresh_[y] = 0;
}

void CanvasDriver::drawQuad(const Texture& tex, const TexturedQuad& q, bool additive) {
    // Channel multipliers in 1/256, in the frame's order: the tint with the opacity.
    const float alpha = q.tint.a;
    const float tint[3] = {q.tint.r * alpha, q.tint.g * alpha, q.tint.b * alpha};
    const bool bgra = order_ == Order::Bgra;
    u16 m[4] = {
        static_cast<u16>(std::lround(tint[bgra ? 2 : 0] * 256)), static_cast<u16>(std::lround(tint[1] * 256)),
        static_cast<u16>(std::lround(tint[bgra ? 0 : 2] * 256)), static_cast<u16>(std::lround(alpha * 256))};
    if (m[3] == 0) return; // nothing shows: every channel's multiplier is as small

    // Local (lx, ly), each 0..1, from the bottom-left corner: lx along the bottom edge,
    // ly up the left one. Local point -> pixel: px = ma*lx + mc*ly + mtx, py = mb*lx + md*ly + mty.
    const QuadCorner &o = q.corners[3], &right = q.corners[2], &up = q.corners[0];
    const double ma = double(right.x) - o.x, mc = double(up.x) - o.x, mtx = o.x;
    const double mb = double(right.y) - o.y, md = double(up.y) - o.y, mty = o.y;
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    for (auto [lx, ly] :
         {std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{1.0, 1.0}}) {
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

    // Local -> texel space (texel centres at integers): s = su0 + sux*lx + suy*ly, t alike.
    const double su0 = o.u * double(tex.width) - 0.5, sux = (double(right.u) - o.u) * tex.width,
                 suy = (double(up.u) - o.u) * tex.width;
    const double tv0 = o.v * double(tex.height) - 0.5, tvx = (double(right.v) - o.v) * tex.height,
                 tvy = (double(up.v) - o.v) * tex.height;
    if (!finite({su0, sux, suy, tv0, tvx, tvy})) return;
    // Clamp sampling to the texels the quad shows, so neighbours in a sheet never bleed in.
    auto texelRange = [](double a, double b, int n) {
        double lo = std::clamp(std::floor(std::min(a, b) * n), 0.0, n - 1.0);
        double hi = std::clamp(std::ceil(std::max(a, b) * n) - 1, lo, n - 1.0);
        return std::pair{static_cast<int>(lo), static_cast<int>(hi)};
    };
    auto [cx0, cx1] =
        texelRange(std::min({q.corners[0].u, q.corners[1].u, q.corners[2].u, q.corners[3].u}),
                   std::max({q.corners[0].u, q.corners[1].u, q.corners[2].u, q.corners[3].u}), tex.width);
    auto [cy0, cy1] =
        texelRange(std::min({q.corners[0].v, q.corners[1].v, q.corners[2].v, q.corners[3].v}),
                   std::max({q.corners[0].v, q.corners[1].v, q.corners[2].v, q.corners[3].v}), tex.height);
    const std::int64_t fx0 = std::int64_t(cx0) << 16, fx1 = std::int64_t(cx1) << 16;
    const std::int64_t fy0 = std::int64_t(cy0) << 16, fy1 = std::int64_t(cy1) << 16;

    const u8* texels = tex.texels.data();
    const std::size_t stride = static_cast<std::size_t>(tex.width) * 4;
    const bool solid = tex.width == 1 && tex.height == 1; // one texel: every sample is it
    u8 tinted[4];
    if (solid) {
        // Tinted once, as a product of the texel and the tint; the opacity rounded as
        // the share of what is below that still shows (the fade's black at 0.25 keeps
        // 191 of 255), no colour above it (premultiplied), then drawn as it is.
        tinted[3] = static_cast<u8>(texels[3] - std::lround(texels[3] * (1 - alpha)));
        if (tinted[3] == 0) return;
        const float k[3] = {tint[bgra ? 2 : 0], tint[1], tint[bgra ? 0 : 2]};
        for (int c = 0; c < 3; ++c)
            tinted[c] = static_cast<u8>(std::min<long>(std::lround(texels[c] * k[c]), tinted[3]));
        texels = tinted;
        m[0] = m[1] = m[2] = m[3] = 256;
    }
    const bool plain = m[0] == 256 && m[1] == 256 && m[2] == 256 && m[3] == 256;
    // Square to the frame: texel x depends on pixel x alone, texel y on pixel y.
    const bool square = sux * ic + suy * id == 0 && tvx * ia + tvy * ib == 0;
    const bool runs = !tex.runs.rows.empty();
    row_.resize(static_cast<std::size_t>(width_) * 4);
    if (solid)
        for (int x = 0; x < x1 - x0; ++x) std::memcpy(&row_[x * 4], texels, 4);

    // For a square quad, each column's two texels and the weight of the second, made
    // once; `unitFrom`..`unitTo`: columns at the texture's own size, on texel centres.
    int unitFrom = 1, unitTo = 0;
    if (square && !solid) {
        const std::size_t n = static_cast<std::size_t>(x1 - x0);
        col0_.resize(n), col1_.resize(n), colWeight_.resize(n);
        bool steady = true;
        for (int px = x0; px < x1; ++px) {
            const double xc = px + 0.5;
            const std::int64_t raw = fixed(su0 + sux * (ia * xc + itx) + suy * (ib * xc + ity));
            const std::int64_t s = std::clamp(raw, fx0, fx1);
            const int i0 = static_cast<int>(s >> 16), i1 = std::min(i0 + 1, cx1);
            const u16 f = static_cast<u16>((s & 0xffff) >> 8);
            const std::size_t k = static_cast<std::size_t>(px - x0);
            col0_[k] = i0 * 4, col1_[k] = i1 * 4, colWeight_[k] = f;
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
            return lx >= 0 && lx < 1 && ly >= 0 && ly < 1;
        };
        // Pixel centres where 0 <= slope*x + base < 1, for both local axes.
        double lo = x0 + 0.5, hi = x1 - 0.5;
        bool empty = false;
        auto constrain = [&](double slope, double base) {
            if (slope == 0) {
                if (!(base >= 0 && base < 1)) empty = true;
                return;
            }
            double r1 = -base / slope, r2 = (1 - base) / slope;
            lo = std::max(lo, std::min(r1, r2));
            hi = std::min(hi, std::max(r1, r2));
        };
        constrain(ia, lx0);
        constrain(ib, ly0);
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
            const std::int64_t tt = std::clamp(fixed(tv0 + tvx * (ic * yc + itx) + tvy * ly0), fy0, fy1);
            const int j0 = static_cast<int>(tt >> 16), j1 = std::min(j0 + 1, cy1);
            const u32 f = static_cast<u32>((tt & 0xffff) >> 8);
            const u8* r0 = texels + j0 * stride;
            const u8* r1 = texels + j1 * stride;
            std::size_t k0 = static_cast<std::size_t>(start - x0);
            // The columns where either row shows: all else is transparent.
            int showFrom = 0, showTo = tex.width;
            if (runs) {
                const std::uint32_t* rows = tex.runs.rows.data();
                const Run* all = tex.runs.runs.data();
                showFrom = tex.width, showTo = 0;
                for (int j : {j0, j1})
                    if (rows[j] < rows[j + 1]) {
                        showFrom = std::min<int>(showFrom, all[rows[j]].x);
                        showTo = std::max<int>(showTo, all[rows[j + 1] - 1].x + all[rows[j + 1] - 1].length);
                    }
                if (showFrom >= showTo) continue;
            }
            if (start >= unitFrom && end <= unitTo) {
                // The texture's own texels, one to a pixel: only where its rows show, the
                // opaque stretches copied.
                const int at = col0_[k0] / 4; // the texture's column at `start`
                if (f == 0 && runs) {
                    const Run* r = tex.runs.runs.data() + tex.runs.rows[j0];
                    const Run* rEnd = tex.runs.runs.data() + tex.runs.rows[j0 + 1];
                    // An opaque copy across the whole frame needs no black below it.
                    if (fresh_[py] && !(plain && !additive && n == width_ && rEnd - r == 1 && r->opaque &&
                                        r->x <= at && r->x + r->length >= at + n))
                        clearRow(py);
                    fresh_[py] = 0;
                    for (; r != rEnd; ++r) {
                        const int a = std::max<int>(r->x, at), b = std::min<int>(r->x + r->length, at + n);
                        if (a >= b) continue;
                        u8* d = dst + static_cast<std::size_t>(a - at) * 4;
                        const u8* sp = r0 + a * 4;
                        if (additive)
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
                if (additive)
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
            const std::int64_t sBase = fixed(su0 + sux * (ia * 0.5 + lx0) + suy * (ib * 0.5 + ly0));
            const std::int64_t sStep = fixed(sux * ia + suy * ib);
            const std::int64_t tBase = fixed(tv0 + tvx * (ia * 0.5 + lx0) + tvy * (ib * 0.5 + ly0));
            const std::int64_t tStep = fixed(tvx * ia + tvy * ib);
            u8* out = row_.data();
            std::int64_t sAt = sBase + start * sStep, tAt = tBase + start * tStep;
            for (int px = start; px <= end; ++px, out += 4, sAt += sStep, tAt += tStep) {
                const std::int64_t s = sAt < fx0 ? fx0 : sAt > fx1 ? fx1 : sAt;
                const std::int64_t tt = tAt < fy0 ? fy0 : tAt > fy1 ? fy1 : tAt;
                const int i0 = static_cast<int>(s >> 16), j0 = static_cast<int>(tt >> 16);
                const int i1 = std::min(i0 + 1, cx1), j1 = std::min(j0 + 1, cy1);
                const u32 gx = static_cast<u32>((s & 0xffff) >> 8), gy = static_cast<u32>((tt & 0xffff) >> 8);
                const u8* a0 = texels + j0 * stride;
                const u8* a1 = texels + j1 * stride;
                const u32 p00 = load32(a0 + i0 * 4), p01 = load32(a0 + i1 * 4);
                const u32 p10 = load32(a1 + i0 * 4), p11 = load32(a1 + i1 * 4);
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
        if (additive)
            addRow(dst, src, n, m);
        else
            blendRow(dst, src, n, m);
    }
}

} // namespace eng
