#include "backends/sdl/SdlRenderer.h"

#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, eng::Size design) : renderer_(renderer), design_(design) {}

SdlRenderer::~SdlRenderer() {
    releasePictures();
    for (auto& [b, l] : labels_)
        if (l.texture) SDL_DestroyTexture(l.texture);
}

void SdlRenderer::releasePictures() {
    for (auto& [name, p] : pictures_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        budget_.release(name);
    }
    pictures_.clear();
}

void SdlRenderer::setTrimming(bool on) {
    if (on == trimming_) return;
    trimming_ = on;
    releasePictures();
}

std::size_t SdlRenderer::textureBytes() const {
    std::size_t n = budget_.bytes();
    for (const auto& [b, l] : labels_) n += static_cast<std::size_t>(l.width) * l.height * 4;
    return n;
}

const SdlRenderer::Picture& SdlRenderer::picture(const std::string& name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        // Decoded, and reported when broken, where every drawing path asks.
        Picture p;
        eng::Bitmap pixels;
        eng::Engine& engine = eng::Engine::get();
        if (engine.textures().decode(name, pixels)) {
            p.trim = eng::PictureTrim::keepBox(pixels, trimming_);
            if (!p.trim.empty()) {
                p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                              pixels.width, pixels.height);
                if (p.texture)
                    SDL_UpdateTexture(p.texture, nullptr, pixels.rgba.data(), pixels.width * 4);
                else
                    engine.assets().reportProblem(name, "broken picture", SDL_GetError());
            }
        }
        budget_.hold(name, p.texture ? static_cast<std::size_t>(p.trim.boxWidth) * p.trim.boxHeight * 4 : 0);
        it = pictures_.emplace(name, p).first;
    }
    return it->second;
}

void SdlRenderer::forget(const std::string& name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    budget_.release(name);
    pictures_.erase(it);
}

void SdlRenderer::prepare(const std::string& name) {
    picture(name);
    budget_.prepared(name);
}

SDL_Texture* SdlRenderer::bitmap(const eng::Bitmap& b) {
    Label& l = labels_[&b];
    l.used = true;
    if (l.texture && l.generation == b.generation) return l.texture;
    if (l.texture) SDL_DestroyTexture(l.texture);
    l = Label{};
    l.used = true;
    if (b.width <= 0 || b.height <= 0 || b.rgba.size() < static_cast<std::size_t>(b.width) * b.height * 4)
        return nullptr;
    l.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, b.width, b.height);
    if (!l.texture) return nullptr;
    SDL_UpdateTexture(l.texture, nullptr, b.rgba.data(), b.width * 4);
    SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
    l.generation = b.generation;
    l.width = b.width;
    l.height = b.height;
    return l.texture;
}

void SdlRenderer::render(const eng::DrawList& list) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // A viewport the window sets (full screen, with bars beside) is the design area.
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &viewport);
    if (viewport.w > 0 && viewport.h > 0) {
        outW = viewport.w;
        outH = viewport.h;
    }
    float sx = outW / design_.width;
    float sy = outH / design_.height;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (auto& [b, l] : labels_) l.used = false;
    budget_.beginFrame(list.scene, list.covered);
    for (const auto& q : list.quads) drawQuad(q, sx, sy, static_cast<float>(outH));
    for (const std::string& name : budget_.overflow()) {
        auto it = pictures_.find(name);
        if (it == pictures_.end()) continue;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        pictures_.erase(it);
    }
    // Labels gone from the frame free their textures (their bitmaps may be gone too).
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (!it->second.used) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
    if (list.fadeBlack > 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0,
                               static_cast<Uint8>(std::lround(std::clamp(list.fadeBlack, 0.0f, 1.0f) * 255)));
        SDL_RenderFillRect(renderer_, nullptr);
    }
}

void SdlRenderer::drawQuad(const eng::DrawQuad& q, float sx, float sy, float outH) {
    if (q.size.width <= 0 || q.size.height <= 0) return;
    if (q.bitmap) {
        if (SDL_Texture* tex = bitmap(*q.bitmap))
            drawTextured(q, q, tex, q.bitmap->width, q.bitmap->height, false, sx, sy, outH);
        return;
    }
    if (q.picture.empty()) return;
    const Picture& p = picture(q.picture);
    budget_.drawn(q.picture);
    if (!p.texture) return;
    if (p.trim.whole()) {
        drawTextured(q, q, p.texture, p.trim.width, p.trim.height, p.trim.opaque, sx, sy, outH);
        return;
    }
    // Only the box was uploaded: the part of the quad where it lies, from its texture.
    eng::DrawQuad cut;
    if (p.trim.cut(q, cut))
        drawTextured(q, cut, p.texture, p.trim.boxWidth, p.trim.boxHeight, p.trim.opaque, sx, sy, outH);
}

void SdlRenderer::drawTextured(const eng::DrawQuad& q, const eng::DrawQuad& shape, SDL_Texture* tex, int tw,
                               int th, bool opaque, float sx, float sy, float outH) {
    if (tw <= 0 || th <= 0) return;
    const eng::Affine& m = shape.transform;
    // Screen axes of the picture: right along local x, down along local -y.
    float rx = m.a * sx, ry = -m.b * sy;
    float dx = -m.c * sx, dy = m.d * sy;
    float w = std::hypot(rx, ry) * shape.size.width;
    float h = std::hypot(dx, dy) * shape.size.height;
    if (!(w > 0.01f && h > 0.01f) || !std::isfinite(w) || !std::isfinite(h)) return;
    Uint8 r = static_cast<Uint8>(std::lround(std::clamp(q.color.r, 0.0f, 1.0f) * 255));
    Uint8 g = static_cast<Uint8>(std::lround(std::clamp(q.color.g, 0.0f, 1.0f) * 255));
    Uint8 b = static_cast<Uint8>(std::lround(std::clamp(q.color.b, 0.0f, 1.0f) * 255));
    Uint8 a = static_cast<Uint8>(std::lround(std::clamp(q.color.a, 0.0f, 1.0f) * 255));
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    // An opaque picture drawn at full opacity covers what is below: nothing to blend.
    SDL_SetTextureBlendMode(tex, q.additive           ? SDL_BLENDMODE_ADD
                                 : opaque && a == 255 ? SDL_BLENDMODE_NONE
                                                      : SDL_BLENDMODE_BLEND);

    float u0 = shape.u0, u1 = shape.u1;
    int flip = SDL_FLIP_NONE;
    if (u1 < u0) {
        std::swap(u0, u1);
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    float v0 = std::min(shape.v0, shape.v1), v1 = std::max(shape.v0, shape.v1);
    bool skewed = std::fabs(rx * dx + ry * dy) > 1e-3f * std::hypot(rx, ry) * std::hypot(dx, dy);
    float det = rx * dy - ry * dx;
    if (!skewed) {
        eng::Vec2 c = m.apply({shape.size.width / 2, shape.size.height / 2});
        float cx = c.x * sx, cy = outH - c.y * sy;
        double angle = std::atan2(ry, rx) * 180.0 / M_PI;
        if (det < 0) {
            // Mirrored: draw flipped and turn by the mirrored axis.
            flip ^= SDL_FLIP_HORIZONTAL;
            angle = std::atan2(-ry, -rx) * 180.0 / M_PI;
        }
        SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                     std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                     std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
        SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Skewed (a rotated parent with an unequal scale): triangles over a small grid,
    // which also keeps SDL's software rasteriser away from huge triangles.
    constexpr int kCols = 4, kRows = 8;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i <= kCols; ++i) {
            float fx = float(i) / kCols, fy = float(j) / kRows;
            eng::Vec2 p = m.apply({fx * shape.size.width, fy * shape.size.height});
            float u = shape.u0 + (shape.u1 - shape.u0) * fx;
            float v = shape.v1 + (shape.v0 - shape.v1) * fy;
            verts.push_back({{p.x * sx, outH - p.y * sy}, {r, g, b, a}, {u, v}});
        }
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kCols; ++i) {
            int k = j * (kCols + 1) + i;
            idx.insert(idx.end(), {k, k + 1, k + kCols + 1, k + 1, k + kCols + 2, k + kCols + 1});
        }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

} // namespace sdl
