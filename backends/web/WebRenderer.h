#pragma once

#include "backends/web/BrowserPictures.h"
#include "backends/web/WebGlDriver.h"
#include "engine/PicturePreloader.h"
#include "engine/RenderFront.h"

#include <string>

namespace eng {
class Assets;
}

namespace web {

// The engine's drawing list on the page's current WebGL context: the renderer front
// over the WebGL driver, with pictures decoded by the browser. They show from the
// frame after they are ready. Made again with a new context: every texture goes with
// the old one.
class WebRenderer : public eng::PictureHost {
  public:
    // Past it the pictures of scenes gone go; the scene on screen keeps all of its own.
    static constexpr std::size_t kTextureBudget = 48u << 20;

    // `design`: the game's design area, stretched over the canvas.
    WebRenderer(eng::Assets& assets, eng::Size design);
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    bool ok() const { return driver_.ok(); }
    // Draws into a drawing buffer of width x height pixels. Returns whether every
    // picture the list shows was drawn (none still decoding).
    bool render(const eng::DrawList& list, int width, int height);
    // Starts the browser's decoding; a few run at once, between frames.
    void prepare(const std::string& picture) override { front_.prepare(picture); }
    // Whole pictures, always blended, as before trimming (for comparisons).
    void setTrimming(bool on) { front_.setTrimming(on); }
    // The last frame drawn, rows top to bottom; within the frame that drew it.
    bool readPixels(eng::Bitmap& out) { return driver_.readPixels(out); }

  private:
    WebGlDriver driver_;
    BrowserPictures pictures_;
    eng::RenderFront front_;
};

} // namespace web
