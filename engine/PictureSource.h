#pragma once

#include "engine/PictureTrim.h"
#include "engine/RenderDriver.h"

#include <string>

namespace eng {

class TextureCache;

// Where the renderer front's pictures come from: decoded here and now, or by a
// browser that answers between frames.
class PictureSource {
  public:
    enum class State { Ready, Waiting, Failed };
    struct Load {
        State state = State::Failed;
        TextureId texture = 0; // the box that shows; 0 when nothing shows
        PictureTrim trim;
    };
    virtual ~PictureSource() = default;
    // Begins, goes on with or ends getting `picture` into a texture of `driver`, kept
    // trimmed to its box (or whole, as before trimming). Waiting: ask again later.
    // Failed: the picture cannot be had, and was reported where it was found. `now`:
    // the frame being drawn shows it, so a source that can wait for it does.
    virtual Load load(const std::string& picture, RenderDriver& driver, bool trimming, bool now) = 0;
    // Work under way for `picture` is no longer wanted.
    virtual void cancel(const std::string&) {}
};

// Pictures decoded by the engine's TextureCache, which reports one that cannot be:
// every load is Ready or Failed at once.
class DecodedPictures : public PictureSource {
  public:
    explicit DecodedPictures(TextureCache& textures) : textures_(textures) {}
    Load load(const std::string& picture, RenderDriver& driver, bool trimming, bool now) override;
    // Decoded pixels, already cut to their box, into a texture of `driver`, which may
    // take them over; a texture the driver cannot make is told through the assets.
    static Load upload(const std::string& picture, Bitmap& pixels, const PictureTrim& trim,
                       RenderDriver& driver, TextureCache& textures);

  private:
    TextureCache& textures_;
};

} // namespace eng
