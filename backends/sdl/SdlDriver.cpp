#include "backends/sdl/SdlDriver.h"

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(v * 255));
}

bool whole(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}

// Texels land one to a pixel, each on a pixel: filtering would cost and change nothing.
bool oneToOne(const eng::TexturedQuad& q, int tw, int th) {
    const eng::QuadCorner &tl = q.corners[0], &tr = q.corners[1], &bl = q.corners[3];
    return tr.y == tl.y && bl.x == tl.x && std::fabs(tr.x - tl.x - (tr.u - tl.u) * tw) < 1e-3f &&
           std::fabs(bl.y - tl.y - (bl.v - tl.v) * th) < 1e-3f && whole(tl.x) && whole(tl.y) &&
           whole(tl.u * tw) && whole(tl.v * th);
}

} // namespace

SdlDriver::SdlDriver(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlDriver::~SdlDriver() {
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
}

eng::TextureId SdlDriver::makeTexture(const std::uint8_t* rgba, int width, int height) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return 0;
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    if (!free_.empty()) {
        eng::TextureId id = free_.back();
        free_.pop_back();
        textures_[id - 1] = t;
        return id;
    }
    textures_.push_back(t);
    return static_cast<eng::TextureId>(textures_.size());
}

void SdlDriver::freeTexture(eng::TextureId id) {
    if (id == 0 || id > textures_.size() || !textures_[id - 1]) return;
    SDL_DestroyTexture(textures_[id - 1]);
    textures_[id - 1] = nullptr;
    free_.push_back(id);
}

eng::Size SdlDriver::beginFrame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &viewport);
    if (viewport.w > 0 && viewport.h > 0) w = viewport.w, h = viewport.h;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlDriver::addQuad(const eng::TexturedQuad& q) {
    const SDL_Color c{byte(q.tint.r), byte(q.tint.g), byte(q.tint.b), byte(q.tint.a)};
    const eng::QuadCorner &tl = q.corners[0], &tr = q.corners[1], &bl = q.corners[3];
    const float ax = tr.x - tl.x, ay = tr.y - tl.y, bx = bl.x - tl.x, by = bl.y - tl.y;
    // A grid of small quads where SDL's own rasteriser would meet a large skewed one.
    const int cols = software_ ? 4 : 1, rows = software_ ? 8 : 1;
    const int first = static_cast<int>(vertices_.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const float fx = float(i) / cols, fy = float(j) / rows;
            const float u = tl.u + (tr.u - tl.u) * fx + (bl.u - tl.u) * fy;
            const float v = tl.v + (tr.v - tl.v) * fx + (bl.v - tl.v) * fy;
            vertices_.push_back({{tl.x + ax * fx + bx * fy, tl.y + ay * fx + by * fy}, c, {u, v}});
        }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const int k = first + j * (cols + 1) + i;
            indices_.insert(indices_.end(), {k, k + 1, k + cols + 2, k, k + cols + 2, k + cols + 1});
        }
}

bool SdlDriver::copy(SDL_Texture* t, const eng::TexturedQuad& q) {
    const eng::QuadCorner &tl = q.corners[0], &tr = q.corners[1], &bl = q.corners[3];
    // The picture's axes on the target: right along its top edge, down along its left.
    const float rx = tr.x - tl.x, ry = tr.y - tl.y, dx = bl.x - tl.x, dy = bl.y - tl.y;
    const float w = std::hypot(rx, ry), h = std::hypot(dx, dy);
    if (std::fabs(rx * dx + ry * dy) > 1e-3f * w * h) return false; // skewed
    if (!(w > 0.01f && h > 0.01f)) return true;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    float u0 = tl.u, u1 = tr.u;
    int flip = SDL_FLIP_NONE;
    if (u1 < u0) {
        std::swap(u0, u1);
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    const float v0 = std::min(tl.v, bl.v), v1 = std::max(tl.v, bl.v);
    double angle = std::atan2(ry, rx) * 180.0 / M_PI;
    if (rx * dy - ry * dx < 0) {
        // Mirrored: drawn flipped and turned by the mirrored axis.
        flip ^= SDL_FLIP_HORIZONTAL;
        angle = std::atan2(-ry, -rx) * 180.0 / M_PI;
    }
    // A quad cut from a turned picture has the picture's own angle: the last bits of
    // its shorter edge must not turn SDL's sampling grid.
    angle = std::round(angle * 1e4) / 1e4;
    SDL_SetTextureColorMod(t, byte(q.tint.r), byte(q.tint.g), byte(q.tint.b));
    SDL_SetTextureAlphaMod(t, byte(q.tint.a));
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                       std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                       std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
    // SDL rounds the destination to whole pixels: corners found by subtraction are
    // snapped first, so a point that should be whole is.
    auto snap = [](double v) { return static_cast<float>(std::round(v * 4096) / 4096); };
    const float cx = tl.x + (rx + dx) / 2, cy = tl.y + (ry + dy) / 2;
    const SDL_FRect dst{snap(cx - w / 2), snap(cy - h / 2), snap(w), snap(h)};
    // SDL's software renderer filters a turned copy on a grid of its own, which shows
    // where a picture is cut to its box: turned copies take the nearest texel.
    SDL_SetTextureScaleMode(t, angle != 0 ? SDL_ScaleModeNearest : scaleMode_);
    SDL_RenderCopyExF(renderer_, t, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

void SdlDriver::flushGeometry(SDL_Texture* t) {
    if (indices_.empty()) return;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderGeometry(renderer_, t, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void SdlDriver::draw(const eng::DrawBatch& batch) {
    if (batch.texture == 0 || batch.texture > textures_.size()) return;
    SDL_Texture* t = textures_[batch.texture - 1];
    if (!t) return;
    SDL_SetTextureBlendMode(t, batch.blend == eng::Blend::Add      ? SDL_BLENDMODE_ADD
                               : batch.blend == eng::Blend::Opaque ? SDL_BLENDMODE_NONE
                                                                   : SDL_BLENDMODE_BLEND);
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // Filtered as every other driver filters, unless no texel needs it.
    bool exact = true;
    for (std::size_t i = 0; i < batch.count && exact; ++i) exact = oneToOne(batch.quads[i], tw, th);
    scaleMode_ = exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_SetTextureScaleMode(t, scaleMode_);
    vertices_.clear();
    indices_.clear();
    for (std::size_t i = 0; i < batch.count; ++i) {
        // SDL's software renderer copies rectangles several times faster than it
        // rasterises triangles, and samples them as a whole picture would be.
        if (software_) {
            flushGeometry(t);
            if (copy(t, batch.quads[i])) continue;
        }
        addQuad(batch.quads[i]);
    }
    flushGeometry(t);
}

bool SdlDriver::readPixels(eng::Bitmap& out) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
}

} // namespace sdl
