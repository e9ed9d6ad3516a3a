#pragma once

#include "engine/DrawList.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>

namespace sdl {

// Draws the engine's drawing list with an SDL renderer, mapping the design area onto
// the whole output (stretch to fill). Pictures load lazily through the engine's
// TextureCache; a picture that cannot load is reported once and drawn as nothing.
class SdlRenderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, std::string assetsDir);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const eng::DrawList& list);
    // Bytes of texture memory held now (width x height x 4 of every loaded picture).
    std::size_t textureBytes() const;

  private:
    struct Label {
        SDL_Texture* texture = nullptr;
        std::uint64_t generation = 0;
        int width = 0;
        int height = 0;
        bool used = false;
    };
    SDL_Texture* picture(const std::string& name, int& w, int& h);
    SDL_Texture* bitmap(const eng::Bitmap& b);
    void drawQuad(const eng::DrawQuad& q, float sx, float sy, float outH);

    SDL_Renderer* renderer_;
    std::string assetsDir_;
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    std::map<std::string, Picture> pictures_;
    std::map<const eng::Bitmap*, Label> labels_;
};

} // namespace sdl
