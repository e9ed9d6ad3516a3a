#include "backends/sdl/SdlRenderer.h"

namespace sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, eng::TextureCache& textures, eng::Size design)
    : driver_(renderer), pictures_(textures), front_(driver_, pictures_, design, kTextureBudget) {}

} // namespace sdl
