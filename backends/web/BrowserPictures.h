#pragma once

#include "engine/PictureSource.h"
#include "engine/PictureTrim.h"

#include <string>
#include <unordered_map>

namespace eng {
class Assets;
}

namespace web {

class WebGlDriver;

// Pictures decoded by the browser (library_pictures.js), off the main thread, from the
// pack's bytes: a load starts the decode and answers Waiting until it is done. The box
// that shows is then found from the pixels, cut out by the browser, and uploaded
// straight from the browser's copy into a texture of the driver. A picture of a part of
// the pack still on its way waits for it. One that cannot be decoded is reported once
// through the assets. The browser cannot be waited for within a frame: a picture the
// frame shows waits as one prepared ahead does.
class BrowserPictures : public eng::PictureSource {
  public:
    // `driver`: the renderer front's, whose textures the pictures go into.
    BrowserPictures(eng::Assets& assets, WebGlDriver& driver) : assets_(assets), driver_(driver) {}
    ~BrowserPictures() override;
    BrowserPictures(const BrowserPictures&) = delete;
    BrowserPictures& operator=(const BrowserPictures&) = delete;

    Load load(const std::string& picture, eng::RenderDriver& driver, bool trimming, bool now) override;
    void cancel(const std::string& picture) override;

  private:
    struct Decode {
        int handle = 0; // the browser's decode (or its cut to the box)
        eng::PictureTrim trim;
        bool boxKnown = false;
    };
    Load finish(const std::string& name, Load out);

    eng::Assets& assets_;
    WebGlDriver& driver_;
    std::unordered_map<std::string, Decode> decoding_;
};

} // namespace web
