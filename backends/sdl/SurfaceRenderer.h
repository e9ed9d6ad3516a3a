#pragma once

#include "backends/native/ThreadedPictures.h"
#include "backends/sdl/PixmanDriver.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/WindowRenderer.h"
#include "engine/PictureSource.h"
#include "engine/RenderFront.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class TextureCache;
}

namespace sdl {

// The window drawn by the processor where its GL would be anyway: the renderer front
// over pixman, straight into the window's surface (SDL_GetWindowSurface), shown with
// SDL_UpdateWindowSurface. No texture uploaded, no format converted on the way (a
// surface of another kind than XRGB is drawn beside it and converted). Pictures are
// decoded on a thread of their own, as for the window's SDL renderer.
class SurfaceRenderer : public WindowRenderer {
  public:
    // `design`: the game's design area, stretched over the window's surface.
    SurfaceRenderer(SDL_Window* window, eng::TextureCache& textures, eng::Size design);
    SurfaceRenderer(const SurfaceRenderer&) = delete;
    SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

    void render(const eng::DrawList& list) override;
    SDL_Point outputSize() const override;
    void setViewport(const SDL_Rect& area) override { viewport_ = area; }
    void present() override { SDL_UpdateWindowSurface(window_); }
    bool readPixels(eng::Bitmap& out) override;
    std::string name() const override { return "pixman"; }
    eng::RenderFront& front() override { return front_; }
    const eng::RenderFront& front() const override { return front_; }

  private:
    SDL_Window* window_;
    PixmanDriver driver_;
    native::ThreadedPictures pictures_;
    eng::RenderFront front_;
    SDL_Rect viewport_{0, 0, 0, 0};
    std::vector<std::uint8_t> apart_; // the frame, for a surface pixman does not draw
};

} // namespace sdl
