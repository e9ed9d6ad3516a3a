#pragma once

#include "engine/PictureSaver.h"

namespace web {

class WebRenderer;

// Pictures of the game in the browser: the list drawn into the canvas (within the
// frame, before the frame's own drawing, so nothing of it is ever shown), read back,
// made 640 x 1096 and offered as a PNG: through the system's share sheet where the
// browser offers one for files (phones), else as a download.
class WebPictureSaver : public eng::PictureSaver {
  public:
    void setRenderer(WebRenderer* renderer, int width, int height) {
        renderer_ = renderer;
        width_ = width;
        height_ = height;
    }
    bool save(const eng::DrawList& list, std::string& said) override;

  private:
    WebRenderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace web
