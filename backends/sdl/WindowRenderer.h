#pragma once

#include "engine/DrawList.h"
#include "engine/PicturePreloader.h"
#include "engine/RenderFront.h"

#include <SDL.h>

#include <cstddef>
#include <string>

namespace sdl {

// What draws the window's frames and shows them: the renderer front over SDL's
// renderer (SdlRenderer.h) or over pixman into the window's own surface
// (SurfaceRenderer.h). The window asks no more of either; what the front answers,
// it answers for both.
class WindowRenderer : public eng::PictureHost {
  public:
    virtual void render(const eng::DrawList& list) { front().render(list); }
    void prepare(const std::string& picture) override { front().prepare(picture); }
    // The file changed on disk: the next frame that draws it loads it again.
    void forget(const std::string& picture) { front().forget(picture); }
    // Whole pictures, always blended, as before trimming (for comparisons).
    void setTrimming(bool on) { front().setTrimming(on); }
    // Bytes of texture held now.
    std::size_t textureBytes() const { return front().textureBytes(); }
    // Loaded (or known not to load): drawing it now waits for nothing.
    bool ready(const std::string& picture) const { return front().ready(picture); }
    virtual eng::RenderFront& front() = 0;
    virtual const eng::RenderFront& front() const = 0;
    // The output's size in pixels, and the part of it the design area fills from the
    // next frame on (black bars around it); an empty one: all of it.
    virtual SDL_Point outputSize() const = 0;
    virtual void setViewport(const SDL_Rect& area) = 0;
    // Shows the frame last rendered.
    virtual void present() = 0;
    // The frame last rendered, RGBA rows top to bottom.
    virtual bool readPixels(eng::Bitmap& out) = 0;
    // Its name, as the frame benchmark tells it ("opengl", "pixman").
    virtual std::string name() const = 0;
};

} // namespace sdl
