#include "backends/web/WebPictureSaver.h"

#include "backends/web/WebRenderer.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" {
// Offers the picture (rgba rows bottom first, w x h) made the design's size; returns the
// file's name (malloc'd).
char* makeover_picture_keep(const std::uint8_t* rgba, int width, int height, int designWidth,
                            int designHeight);
}

namespace web {

bool WebPictureSaver::save(const eng::DrawList& list, std::string& said) {
    if (!renderer_ || width_ <= 0 || height_ <= 0) {
        said = "Could not save the picture: nothing is drawn yet";
        return false;
    }
    renderer_->render(list, width_, height_);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    char* name = makeover_picture_keep(pixels.data(), width_, height_, static_cast<int>(design_.width),
                                       static_cast<int>(design_.height));
    if (!name) {
        said = "Could not save the picture";
        return false;
    }
    said = std::string("Saved as ") + name;
    std::free(name);
    return true;
}

} // namespace web
