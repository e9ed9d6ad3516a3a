/*
 * Puts together the driver, the picture source and the front. The front is handed the other two,
 * so it is declared after them: built last and destroyed first.
 */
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
    : driver_(renderer), pictures_(source(textures, decoding)),
      front_(driver_, *pictures_, design, kTextureBudget) {}

} // namespace sdl
