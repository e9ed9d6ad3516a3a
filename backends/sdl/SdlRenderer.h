#pragma once

#include "backends/native/ThreadedPictures.h"
#include "backends/sdl/SdlDriver.h"
#include "backends/sdl/WindowRenderer.h"
#include "engine/PicturePreloader.h"
#include "engine/PictureSource.h"
#include "engine/RenderFront.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace eng {
class TextureCache;
}

namespace sdl {

// The engine's drawing list on an SDL renderer: the renderer front over the SDL
// driver, with pictures decoded by the engine's TextureCache, where the frame is drawn
// or, for the window, on a thread of their own.
class SdlRenderer : public WindowRenderer {
  public:
    // Past it the pictures of scenes gone go; the scene on screen keeps all of its own
    // whatever they come to (the photo's, every one it can show prepared: 31 MiB).
    static constexpr std::size_t kTextureBudget = 24u << 20;

    enum class Decoding { Here, OnAThread };

    // `design`: the game's design area, stretched over the renderer's output.
    SdlRenderer(SDL_Renderer* renderer, eng::TextureCache& textures, eng::Size design,
                Decoding decoding = Decoding::Here);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Point outputSize() const override;
    void setViewport(const SDL_Rect& area) override;
    void present() override { SDL_RenderPresent(renderer_); }
    bool readPixels(eng::Bitmap& out) override { return driver_.readPixels(out); }
    std::string name() const override;
    eng::RenderFront& front() override { return front_; }
    const eng::RenderFront& front() const override { return front_; }

  private:
    SDL_Renderer* renderer_;
    SdlDriver driver_;
    std::unique_ptr<eng::PictureSource> pictures_;
    eng::RenderFront front_;
};

} // namespace sdl
