/*
 * Refuses each decode with a reason, reading no input and leaving the bitmap untouched.
 */
#include "backends/web/WebPictureDecoder.h"

namespace web {

bool WebPictureDecoder::decode(std::span<const std::uint8_t>, const eng::PictureInfo&, eng::Bitmap&,
                               std::string& why) {
    why = "pictures are decoded by the browser in the page";
    return false;
}

} // namespace web
