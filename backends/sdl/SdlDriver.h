#pragma once

#include "engine/RenderDriver.h"

#include <SDL.h>

#include <vector>

namespace sdl {

// The renderer front's driver on an SDL renderer: textures are SDL's, each batch one
// SDL_RenderGeometry call (on SDL's software renderer rectangles are copied instead). The design area fills
// the renderer's viewport when the window sets one (full screen, with bars beside), else its whole output.
class SdlDriver : public eng::RenderDriver {
  public:
    explicit SdlDriver(SDL_Renderer* renderer);
    ~SdlDriver() override;
    SdlDriver(const SdlDriver&) = delete;
    SdlDriver& operator=(const SdlDriver&) = delete;

    eng::TextureId makeTexture(const std::uint8_t* rgba, int width, int height) override;
    void freeTexture(eng::TextureId texture) override;
    eng::Size beginFrame() override;
    void draw(const eng::DrawBatch& batch) override;
    void endFrame() override {} // the window presents, after what it draws over the game
    bool readPixels(eng::Bitmap& out) override;

  private:
    void addQuad(const eng::TexturedQuad& q);
    // A rectangle, turned or not, copied; false for a skewed quad.
    bool copy(SDL_Texture* t, const eng::TexturedQuad& q);
    void flushGeometry(SDL_Texture* t);

    SDL_Renderer* renderer_;
    // SDL's software rasteriser overflows on large turned triangles: those are cut.
    bool software_ = false;
    std::vector<SDL_Texture*> textures_; // by id - 1; null where freed
    std::vector<eng::TextureId> free_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_ScaleMode scaleMode_ = SDL_ScaleModeLinear; // the batch's
};

} // namespace sdl
