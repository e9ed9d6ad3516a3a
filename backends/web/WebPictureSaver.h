#pragma once

#include "engine/Geometry.h"
#include "engine/PictureSaver.h"

namespace web {

class WebRenderer;

// Pictures of the game in the browser: the list drawn into the canvas (within the
// frame, before the frame's own drawing, so nothing of it is ever shown), read back,
// made the game's design size and offered as a PNG: through the system's share sheet where the
// browser offers one for files (phones), else as a download.
class WebPictureSaver : public eng::PictureSaver {
  public:
    // design: the game's design area, the picture's size.
    void setRenderer(WebRenderer* renderer, int width, int height, eng::Size design) {
        renderer_ = renderer;
        design_ = design;
        width_ = width;
        height_ = height;
    }
    bool save(const eng::DrawList& list, std::string& said) override;

  private:
    WebRenderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    eng::Size design_;
};

} // namespace web
