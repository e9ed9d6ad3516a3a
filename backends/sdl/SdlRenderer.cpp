#include "backends/sdl/SdlRenderer.h"

namespace sdl {

namespace {

std::unique_ptr<eng::PictureSource> source(eng::TextureCache& textures, SdlRenderer::Decoding decoding) {
    if (decoding == SdlRenderer::Decoding::OnAThread)
        return std::make_unique<native::ThreadedPictures>(textures);
    return std::make_unique<eng::DecodedPictures>(textures);
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, eng::TextureCache& textures, eng::Size design,
                         Decoding decoding)
    : renderer_(renderer), driver_(renderer), pictures_(source(textures, decoding)),
      front_(driver_, *pictures_, design, kTextureBudget) {}

SDL_Point SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

void SdlRenderer::setViewport(const SDL_Rect& area) {
    SDL_RenderSetViewport(renderer_, area.w > 0 && area.h > 0 ? &area : nullptr);
}

std::string SdlRenderer::name() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

} // namespace sdl
