/*
 * Renders the given list into the canvas, reads the pixels back in the same call, before the
 * browser can clear the drawing buffer, and hands them to the page. The caller gets a message on
 * success and failure alike.
 */
#include "backends/web/WebPictureSaver.h"

#include "backends/web/WebRenderer.h"

#include <cstdint>
#include <cstdlib>

extern "C" {
// Offers the picture (rgba rows top first, w x h) made the design's size; returns the
// file's name (malloc'd).
char* makeover_picture_keep(const std::uint8_t* rgba, int width, int height, int designWidth,
                            int designHeight);
}

namespace web {

bool WebPictureSaver::save(const eng::DrawList& list, std::string& said) {
    // Without a renderer or a size, as before the first stepped frame, it stops before touching
    // the canvas.
    if (!renderer_ || width_ <= 0 || height_ <= 0) {
        said = "Could not save the picture: nothing is drawn yet";
        return false;
    }
    renderer_->render(list, width_, height_);
    eng::Bitmap pixels;
    if (!renderer_->readPixels(pixels)) {
        said = "Could not save the picture";
        return false;
    }
    char* name = makeover_picture_keep(pixels.rgba.data(), pixels.width, pixels.height,
                                       static_cast<int>(design_.width), static_cast<int>(design_.height));
    if (!name) {
        said = "Could not save the picture";
        return false;
    }
    said = std::string("Saved as ") + name;
    std::free(name);
    return true;
}

} // namespace web
