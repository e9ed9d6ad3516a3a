#pragma once

#include "backends/native/ThreadedPictures.h"
#include "backends/sdl/SdlDriver.h"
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
class SdlRenderer : public eng::PictureHost {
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

    void render(const eng::DrawList& list) { front_.render(list); }
    void prepare(const std::string& picture) override { front_.prepare(picture); }
    void forget(const std::string& picture) { front_.forget(picture); }
    void setTrimming(bool on) { front_.setTrimming(on); }
    std::size_t textureBytes() const { return front_.textureBytes(); }
    bool ready(const std::string& picture) const { return front_.ready(picture); }
    const eng::RenderFront& front() const { return front_; }

  private:
    SdlDriver driver_;
    std::unique_ptr<eng::PictureSource> pictures_;
    eng::RenderFront front_;
};

} // namespace sdl
