#include "backends/sdl/SurfaceRenderer.h"

namespace sdl {

namespace {

// Pixman's x8r8g8b8: B, G, R, X in memory on a little-endian machine.
bool direct(const SDL_Surface* s) {
    const Uint32 f = s->format->format;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN &&
           (f == SDL_PIXELFORMAT_XRGB8888 || f == SDL_PIXELFORMAT_ARGB8888);
}

} // namespace

SurfaceRenderer::SurfaceRenderer(SDL_Window* window, eng::TextureCache& textures, eng::Size design)
    : window_(window), pictures_(textures), front_(driver_, pictures_, design, SdlRenderer::kTextureBudget) {}

SDL_Point SurfaceRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {w, h};
}

void SurfaceRenderer::render(const eng::DrawList& list) {
    // Asked every frame: a resized window has a new surface.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || s->w <= 0 || s->h <= 0) return;
    SDL_Rect area = viewport_;
    if (area.w <= 0 || area.h <= 0) area = {0, 0, s->w, s->h};
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    if (!direct(s)) {
        // A surface of another kind (16-bit colour): drawn apart, then converted.
        apart_.resize(static_cast<std::size_t>(s->w) * s->h * 4);
        driver_.setTarget(apart_.data(), s->w, s->h, static_cast<std::size_t>(s->w) * 4, area.x, area.y,
                          area.w, area.h);
        front_.render(list);
        SDL_ConvertPixels(s->w, s->h, SDL_PIXELFORMAT_XRGB8888, apart_.data(), s->w * 4, s->format->format,
                          s->pixels, s->pitch);
    } else {
        driver_.setTarget(static_cast<std::uint8_t*>(s->pixels), s->w, s->h,
                          static_cast<std::size_t>(s->pitch), area.x, area.y, area.w, area.h);
        front_.render(list);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

bool SurfaceRenderer::readPixels(eng::Bitmap& out) {
    return driver_.readPixels(out); // the buffer of the frame last drawn, as it was left
}

} // namespace sdl
