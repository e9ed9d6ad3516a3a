#include "backends/sdl/PixmanDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace sdl {

namespace {

// Keeps a mistaken size from allocating gigabytes.
constexpr int kMaxSide = 16384;
constexpr std::uint32_t kBlack = 0xff000000u;
// Pixels a scaled quad's box has at least for its edges to be blended apart (below,
// a call or four more cost more than the general path's few extra pixels).
constexpr int kSplitFrom = 64 * 64;

std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

std::uint8_t byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// A colour of bytes (premultiplied where pixman reads it so) as pixman's 16-bit one.
pixman_color_t color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return {static_cast<std::uint16_t>(r * 257), static_cast<std::uint16_t>(g * 257),
            static_cast<std::uint16_t>(b * 257), static_cast<std::uint16_t>(a * 257)};
}

// Corners come as floats, so a quad cut from a picture and the whole picture have
// maps a little apart. Pixman steps along a row from wherever the box it draws
// begins: with every matrix entry an even number of 1/65536 the sample point at a
// pixel is exact wherever it begins; a scale that should be whole (or a simple
// fraction) is made so, and the offset is kept to 1/128 of a texel, pixman's own
// filter's steps. The two then sample at the same points, to the bit.
pixman_fixed_t scaleFixed(double v) {
    const double r = std::round(v * 4096) / 4096;
    if (std::abs(v - r) < 1e-6) v = r;
    return static_cast<pixman_fixed_t>(2 * std::lround(v * 32768.0));
}
pixman_fixed_t offsetFixed(double v) {
    return static_cast<pixman_fixed_t>(std::lround(v * 128.0) * 512);
}

// The pixels p of 0..limit - 1 whose centres give slope * (p + 0.5) + base within
// [0, 1) (`a`) or (0, 1]: from..to; false when there are none.
bool pixelsWhere(double slope, double base, bool a, int limit, int& from, int& to) {
    auto in = [&](int p) {
        const double v = slope * (p + 0.5) + base;
        return a ? v >= 0 && v < 1 : v > 0 && v <= 1;
    };
    if (slope == 0) {
        from = 0, to = limit - 1;
        return limit > 0 && in(0);
    }
    const double r1 = -base / slope, r2 = (1 - base) / slope;
    const double lo = std::floor(std::min(r1, r2) - 0.5), hi = std::ceil(std::max(r1, r2) - 0.5);
    if (!(lo < limit && hi >= 0)) return false;
    from = static_cast<int>(std::max(lo, 0.0)), to = static_cast<int>(std::min(hi, limit - 1.0));
    while (from <= to && !in(from)) ++from;
    while (to >= from && !in(to)) --to;
    return from <= to;
}

struct Image {
    pixman_image_t* image = nullptr;
    explicit Image(pixman_image_t* i) : image(i) {}
    ~Image() {
        if (image) pixman_image_unref(image);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

} // namespace

PixmanDriver::Texels::~Texels() {
    if (image) pixman_image_unref(image);
}

const PixmanDriver::Texels* PixmanDriver::tinted(Texture& t, std::uint32_t rgb) {
    // Small pictures only (particles, labels): a copy of a large one costs more to make
    // than two passes over it do.
    constexpr int kMaxTexels = 128 * 128;
    constexpr std::size_t kColours = 4;
    if (t.width * t.height > kMaxTexels) return nullptr;
    for (std::size_t i = 0; i < t.tinted.size(); ++i)
        if (t.tinted[i]->tint == rgb) {
            std::rotate(t.tinted.begin(), t.tinted.begin() + static_cast<std::ptrdiff_t>(i),
                        t.tinted.begin() + static_cast<std::ptrdiff_t>(i) + 1); // the latest first
            return t.tinted.front().get();
        }
    // Colours are noted plus one, so 0 is none.
    if (std::find(std::begin(t.asked), std::end(t.asked), rgb + 1) == std::end(t.asked)) {
        t.asked[t.nextAsked++ % std::size(t.asked)] = rgb + 1;
        return nullptr;
    }
    auto copy = std::make_unique<Texels>();
    copy->tint = rgb;
    copy->words = t.texels.words;
    const std::uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    for (std::uint32_t& w : copy->words)
        w = (w & 0xff000000u) | div255(((w >> 16) & 0xff) * r) << 16 | div255(((w >> 8) & 0xff) * g) << 8 |
            div255((w & 0xff) * b);
    copy->image = pixman_image_create_bits(t.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, t.width, t.height,
                                           copy->words.data(), t.width * 4);
    if (!copy->image) return nullptr;
    pixman_image_set_filter(copy->image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(copy->image, PIXMAN_REPEAT_PAD);
    if (t.tinted.size() == kColours) t.tinted.pop_back();
    t.tinted.insert(t.tinted.begin(), std::move(copy));
    return t.tinted.front().get();
}

PixmanDriver::PixmanDriver() = default;

PixmanDriver::~PixmanDriver() {
    releaseView();
}

void PixmanDriver::releaseView() {
    if (view_) pixman_image_unref(view_);
    view_ = nullptr;
}

void PixmanDriver::setTarget(std::uint8_t* pixels, int width, int height, std::size_t pitch) {
    setTarget(pixels, width, height, pitch, 0, 0, width, height);
}

void PixmanDriver::setTarget(std::uint8_t* pixels, int width, int height, std::size_t pitch, int vx, int vy,
                             int vw, int vh) {
    releaseView();
    pixels_ = nullptr;
    width_ = height_ = vw_ = vh_ = 0;
    if (!pixels || width <= 0 || height <= 0 || pitch % 4 != 0 || pitch < static_cast<std::size_t>(width) * 4)
        return;
    // The design area within the buffer; none outside it.
    const int x0 = std::clamp(vx, 0, width), y0 = std::clamp(vy, 0, height);
    const int x1 = std::clamp(vx + std::max(vw, 0), x0, width),
              y1 = std::clamp(vy + std::max(vh, 0), y0, height);
    pixels_ = pixels;
    width_ = width, height_ = height, pitch_ = pitch;
    vx_ = x0, vy_ = y0, vw_ = x1 - x0, vh_ = y1 - y0;
    if (vw_ > 0 && vh_ > 0)
        view_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, vw_, vh_,
                                         reinterpret_cast<std::uint32_t*>(pixels + vy_ * pitch + vx_ * 4),
                                         static_cast<int>(pitch));
}

eng::TextureId PixmanDriver::makeTexture(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return 0;
    auto t = std::make_unique<Texture>();
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    t->texels.words.resize(n);
    bool opaque = true;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = rgba + i * 4;
        const std::uint32_t a = p[3];
        opaque = opaque && a == 255;
        t->texels.words[i] = a << 24 | div255(p[0] * a) << 16 | div255(p[1] * a) << 8 | div255(p[2] * a);
    }
    t->width = width, t->height = height, t->opaque = opaque;
    t->texels.image = pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, width, height,
                                               t->texels.words.data(), width * 4);
    if (!t->texels.image) return 0;
    pixman_image_set_filter(t->texels.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(t->texels.image, PIXMAN_REPEAT_PAD);
    if (!free_.empty()) {
        const eng::TextureId id = free_.back();
        free_.pop_back();
        textures_[id - 1] = std::move(t);
        return id;
    }
    textures_.push_back(std::move(t));
    return static_cast<eng::TextureId>(textures_.size());
}

void PixmanDriver::freeTexture(eng::TextureId id) {
    if (id == 0 || id > textures_.size() || !textures_[id - 1]) return;
    textures_[id - 1].reset();
    free_.push_back(id);
}

eng::Size PixmanDriver::beginFrame() {
    clearPending_ = pixels_ != nullptr;
    return {static_cast<float>(vw_), static_cast<float>(vh_)};
}

void PixmanDriver::clearIfPending(bool covered) {
    if (!clearPending_) return;
    clearPending_ = false;
    const int stride = static_cast<int>(pitch_ / 4);
    auto* bits = reinterpret_cast<std::uint32_t*>(pixels_);
    if (!covered) {
        pixman_fill(bits, stride, 32, 0, 0, width_, height_, kBlack);
        return;
    }
    // The bars beside the design area only.
    if (vy_ > 0) pixman_fill(bits, stride, 32, 0, 0, width_, vy_, kBlack);
    if (vy_ + vh_ < height_) pixman_fill(bits, stride, 32, 0, vy_ + vh_, width_, height_ - vy_ - vh_, kBlack);
    if (vx_ > 0) pixman_fill(bits, stride, 32, 0, vy_, vx_, vh_, kBlack);
    if (vx_ + vw_ < width_) pixman_fill(bits, stride, 32, vx_ + vw_, vy_, width_ - vx_ - vw_, vh_, kBlack);
}

void PixmanDriver::endFrame() {
    clearIfPending(false); // a frame that drew nothing is black
}

void PixmanDriver::draw(const eng::DrawBatch& batch) {
    if (!view_ || batch.texture == 0 || batch.texture > textures_.size()) return;
    Texture* t = textures_[batch.texture - 1].get();
    if (!t) return;
    for (std::size_t i = 0; i < batch.count; ++i) drawQuad(*t, batch.blend, batch.quads[i]);
}

void PixmanDriver::drawQuad(Texture& t, eng::Blend blend, const eng::TexturedQuad& q) {
    const eng::QuadCorner &tl = q.corners[0], &tr = q.corners[1], &bl = q.corners[3];
    // Target pixels -> (a, b): 0..1 along the top edge and down the left one.
    const double e1x = double(tr.x) - tl.x, e1y = double(tr.y) - tl.y;
    const double e3x = double(bl.x) - tl.x, e3y = double(bl.y) - tl.y;
    const double det = e1x * e3y - e1y * e3x;
    if (!(std::abs(det) > 1e-9) || !std::isfinite(det)) return;
    const double ia = e3y / det, ic = -e3x / det, ib = -e1y / det, id = e1x / det;
    const double ka = -(ia * tl.x + ic * tl.y), kb = -(ib * tl.x + id * tl.y);

    // The pixels whose centres lie inside (the canvas's rule: a in [0, 1), b in (0, 1],
    // b running down from the top edge), a span a row; one box for a quad square to the
    // frame, where a depends on one axis and b on the other.
    spans_.clear();
    int fromX = 0, toX = 0, fromY = 0, toY = 0;
    if (ib == 0 && ic == 0) {
        if (pixelsWhere(ia, ka, true, vw_, fromX, toX) && pixelsWhere(id, kb, false, vh_, fromY, toY))
            spans_.push_back({fromX, fromY, toX + 1, toY + 1});
    } else if (ia == 0 && id == 0) {
        if (pixelsWhere(ib, kb, false, vw_, fromX, toX) && pixelsWhere(ic, ka, true, vh_, fromY, toY))
            spans_.push_back({fromX, fromY, toX + 1, toY + 1});
    } else {
        const double minY = std::min({double(tl.y), double(tr.y), double(bl.y), double(q.corners[2].y)});
        const double maxY = std::max({double(tl.y), double(tr.y), double(bl.y), double(q.corners[2].y)});
        const int y0 = static_cast<int>(std::clamp(std::floor(minY), 0.0, double(vh_)));
        const int y1 = static_cast<int>(std::clamp(std::ceil(maxY), 0.0, double(vh_)));
        for (int py = y0; py < y1; ++py) {
            const double yc = py + 0.5;
            int ax0, ax1, bx0, bx1;
            if (!pixelsWhere(ia, ic * yc + ka, true, vw_, ax0, ax1) ||
                !pixelsWhere(ib, id * yc + kb, false, vw_, bx0, bx1))
                continue;
            const int start = std::max(ax0, bx0), end = std::min(ax1, bx1);
            if (start > end) continue;
            if (!spans_.empty() && spans_.back().x1 == start && spans_.back().x2 == end + 1 &&
                spans_.back().y2 == py)
                spans_.back().y2 = py + 1;
            else
                spans_.push_back({start, py, end + 1, py + 1});
        }
    }
    if (spans_.empty()) return;
    pixman_box32_t bounds = spans_.front();
    for (const pixman_box32_t& s : spans_) {
        bounds.x1 = std::min(bounds.x1, s.x1), bounds.x2 = std::max(bounds.x2, s.x2);
        bounds.y2 = std::max(bounds.y2, s.y2);
    }

    const float tintR = q.tint.r, tintG = q.tint.g, tintB = q.tint.b, alpha = q.tint.a;
    const bool white = byte(tintR) == 255 && byte(tintG) == 255 && byte(tintB) == 255;
    const bool full = byte(alpha) == 255;
    clearIfPending(spans_.size() == 1 && blend == eng::Blend::Opaque && white && full && bounds.x1 == 0 &&
                   bounds.y1 == 0 && bounds.x2 == vw_ && bounds.y2 == vh_);
    const int bx = bounds.x1, by = bounds.y1, bw = bounds.x2 - bounds.x1, bh = bounds.y2 - bounds.y1;
    int sx = bx, sy = by; // where the source is read from
    pixman_region32_t clip;
    const bool clipped = spans_.size() > 1;
    if (clipped) {
        pixman_region32_init_rects(&clip, spans_.data(), static_cast<int>(spans_.size()));
        pixman_image_set_clip_region32(view_, &clip);
    }
    // Pixels whose filter reads only texels of the source, for a scaled quad: pixman
    // blends them on a vectorised path, the rest (a pixel or two along the edges,
    // where the texels are clamped) on its general one.
    pixman_box32_t inner{0, 0, 0, 0};
    auto composite = [&](pixman_op_t op, pixman_image_t* src, pixman_image_t* mask) {
        if (inner.x1 >= inner.x2 || inner.y1 >= inner.y2) {
            pixman_image_composite32(op, src, mask, view_, sx, sy, 0, 0, bx, by, bw, bh);
            return;
        }
        const int ix = inner.x1, iy = inner.y1, iw = inner.x2 - inner.x1, ih = inner.y2 - inner.y1;
        for (const pixman_box32_t& b :
             {pixman_box32_t{bx, by, bx + bw, iy}, pixman_box32_t{bx, iy + ih, bx + bw, by + bh},
              pixman_box32_t{bx, iy, ix, iy + ih}, pixman_box32_t{ix + iw, iy, bx + bw, iy + ih}, inner})
            if (b.x1 < b.x2 && b.y1 < b.y2)
                pixman_image_composite32(op, src, mask, view_, b.x1, b.y1, 0, 0, b.x1, b.y1, b.x2 - b.x1,
                                         b.y2 - b.y1);
    };

    if (t.width == 1 && t.height == 1) {
        // One texel (plain fills, the fade): every sample is it.
        const std::uint32_t p = t.texels.words[0];
        const double k = alpha / 255.0;
        const pixman_color_t c =
            color(byte(((p >> 16) & 0xff) * tintR * k), byte(((p >> 8) & 0xff) * tintG * k),
                  byte((p & 0xff) * tintB * k), byte((p >> 24) * k));
        Image solid(pixman_image_create_solid_fill(&c));
        const pixman_op_t op = blend == eng::Blend::Add      ? PIXMAN_OP_ADD
                               : blend == eng::Blend::Opaque ? PIXMAN_OP_SRC
                                                             : PIXMAN_OP_OVER;
        if (solid.image) composite(op, solid.image, nullptr);
    } else {
        // Texel space (centres at half texels) from target pixels; clamped to the
        // texels the quad shows, as the canvas clamps, so no neighbour bleeds in.
        const eng::QuadCorner& br = q.corners[2];
        const double s0 = double(tl.u) * t.width, t0 = double(tl.v) * t.height;
        const double d1s = double(tr.u) * t.width - s0, d1t = double(tr.v) * t.height - t0;
        const double d3s = double(bl.u) * t.width - s0, d3t = double(bl.v) * t.height - t0;
        const double m00 = d1s * ia + d3s * ib, m01 = d1s * ic + d3s * id;
        const double m10 = d1t * ia + d3t * ib, m11 = d1t * ic + d3t * id;
        double ox = s0 + d1s * ka + d3s * kb, oy = t0 + d1t * ka + d3t * kb;
        auto range = [](float a, float b, float c, float d, int n) {
            const double mn = std::min({a, b, c, d}), mx = std::max({a, b, c, d});
            const double lo = std::clamp(std::floor(mn * n), 0.0, n - 1.0);
            const double hi = std::clamp(std::ceil(mx * n) - 1, lo, n - 1.0);
            return std::pair{static_cast<int>(lo), static_cast<int>(hi)};
        };
        const auto [cx0, cx1] = range(tl.u, tr.u, br.u, bl.u, t.width);
        const auto [cy0, cy1] = range(tl.v, tr.v, br.v, bl.v, t.height);
        const std::uint8_t a8 = byte(alpha);
        const std::uint8_t r8 = byte(tintR * alpha), g8 = byte(tintG * alpha), b8 = byte(tintB * alpha);
        // Tinted over or added: from a copy of the texels in the tint's colour.
        const Texels* texels = &t.texels;
        bool plain = white;
        if (!white && blend != eng::Blend::Opaque)
            if (const Texels* copy = tinted(t, std::uint32_t(byte(tintR)) << 16 |
                                                   std::uint32_t(byte(tintG)) << 8 | byte(tintB)))
                texels = copy, plain = true;
        pixman_image_t* src = texels->image;
        Image part(nullptr);
        if (cx0 > 0 || cy0 > 0 || cx1 < t.width - 1 || cy1 < t.height - 1) {
            part.image = pixman_image_create_bits(t.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, cx1 - cx0 + 1,
                                                  cy1 - cy0 + 1,
                                                  const_cast<std::uint32_t*>(texels->words.data()) +
                                                      static_cast<std::size_t>(cy0) * t.width + cx0,
                                                  t.width * 4);
            if (!part.image) return;
            pixman_image_set_filter(part.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            pixman_image_set_repeat(part.image, PIXMAN_REPEAT_PAD);
            src = part.image;
            ox -= cx0, oy -= cy0;
        }
        const pixman_fixed_t f00 = scaleFixed(m00), f01 = scaleFixed(m01), f10 = scaleFixed(m10),
                             f11 = scaleFixed(m11), fox = offsetFixed(ox), foy = offsetFixed(oy);
        // Moved by whole texels at its own size: copied from an offset, which pixman
        // blends without sampling at all.
        const bool moved = f00 == pixman_fixed_1 && f01 == 0 && f10 == 0 && f11 == pixman_fixed_1 &&
                           pixman_fixed_frac(fox) == 0 && pixman_fixed_frac(foy) == 0;
        if (moved) {
            sx = bx + pixman_fixed_to_int(fox), sy = by + pixman_fixed_to_int(foy);
        } else {
            pixman_transform_t transform{{{f00, f01, fox}, {f10, f11, foy}, {0, 0, pixman_fixed_1}}};
            pixman_image_set_transform(src, &transform);
            if (f01 == 0 && f10 == 0 && !clipped && bw * bh >= kSplitFrom) {
                // Sample points s = m * (p + 0.5) + o within half a texel of the source's
                // edges, with a pixel to spare.
                const int sw = cx1 - cx0 + 1, sh = cy1 - cy0 + 1;
                auto within = [](double m, double o, int n, int from, int to, int& lo, int& hi) {
                    if (m == 0 || n < 2) return false;
                    const double p1 = (0.5 - o) / m - 0.5, p2 = (n - 0.5 - o) / m - 0.5;
                    lo = std::max(from, static_cast<int>(std::ceil(std::min(p1, p2))) + 1);
                    hi = std::min(to, static_cast<int>(std::floor(std::max(p1, p2)))); // exclusive
                    return lo < hi;
                };
                int lo = 0, hi = 0, top = 0, bottom = 0;
                if (within(m00, ox, sw, bx, bx + bw, lo, hi) && within(m11, oy, sh, by, by + bh, top, bottom))
                    inner = {lo, top, hi, bottom};
            }
        }

        if (plain) {
            // The opacity alone: a mask of it, or none at full opacity.
            const pixman_color_t c = color(a8, a8, a8, a8);
            Image mask(full ? nullptr : pixman_image_create_solid_fill(&c));
            const pixman_op_t op = blend == eng::Blend::Add      ? PIXMAN_OP_ADD
                                   : blend == eng::Blend::Opaque ? PIXMAN_OP_SRC
                                                                 : PIXMAN_OP_OVER;
            composite(op, src, mask.image);
        } else {
            // Each channel weighed on its own: a mask of component alpha.
            const pixman_color_t c = color(r8, g8, b8, a8);
            Image tint(pixman_image_create_solid_fill(&c));
            if (tint.image) {
                pixman_image_set_component_alpha(tint.image, 1);
                if (blend == eng::Blend::Over) {
                    // Over, tinted: what is below kept as the opacity lets it, then the
                    // tinted texels added (a component-alpha over would let the tint's
                    // colour through as if it were transparency).
                    const pixman_color_t k = color(a8, a8, a8, a8);
                    Image opacity(pixman_image_create_solid_fill(&k));
                    composite(PIXMAN_OP_OUT_REVERSE, src, opacity.image);
                    composite(PIXMAN_OP_ADD, src, tint.image);
                } else {
                    composite(blend == eng::Blend::Add ? PIXMAN_OP_ADD : PIXMAN_OP_SRC, src, tint.image);
                }
            }
        }
        if (!moved) pixman_image_set_transform(src, nullptr);
    }
    if (clipped) {
        pixman_image_set_clip_region32(view_, nullptr);
        pixman_region32_fini(&clip);
    }
}

bool PixmanDriver::readPixels(eng::Bitmap& out) {
    if (!pixels_) return false;
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = pixels_ + y * pitch_;
        std::uint8_t* o = out.rgba.data() + static_cast<std::size_t>(y) * width_ * 4;
        for (int x = 0; x < width_; ++x) {
            std::uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            o[x * 4] = static_cast<std::uint8_t>(p >> 16);
            o[x * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
            o[x * 4 + 2] = static_cast<std::uint8_t>(p);
            o[x * 4 + 3] = 255;
        }
    }
    return true;
}

} // namespace sdl
