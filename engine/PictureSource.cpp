/*
 * Gets a picture ready in one call: decode, cut to its visible box, then hand the pixels to the
 * driver as a texture. A failed decode returns the default Load, whose state is Failed.
 */
#include "engine/PictureSource.h"

#include "engine/Assets.h"
#include "engine/TextureCache.h"

namespace eng {

PictureSource::Load DecodedPictures::load(const std::string& name, RenderDriver& driver, bool trimming,
                                          bool) {
    Bitmap pixels;
    if (!textures_.decode(name, pixels)) return {};
    const PictureTrim trim = PictureTrim::keepBox(pixels, trimming);
    return upload(name, pixels, trim, driver, textures_);
}

PictureSource::Load DecodedPictures::upload(const std::string& name, Bitmap& pixels, const PictureTrim& trim,
                                            RenderDriver& driver, TextureCache& textures) {
    Load out{State::Ready, 0, trim};
    // Nothing shows, so this counts as Ready with texture 0 and the driver isn't asked for an
    // empty texture.
    if (trim.empty()) return out;
    out.texture = driver.adoptTexture(pixels);
    if (!out.texture) {
        textures.assets().reportProblem(name, "broken picture", "the renderer cannot make its texture");
        out.state = State::Failed;
    }
    return out;
}

} // namespace eng
