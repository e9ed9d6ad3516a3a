#pragma once

#include "engine/DrawList.h"
#include "engine/PictureInfo.h"

#include <span>
#include <string>

namespace eng {

// Turns a PNG or JPEG file that PictureInfo has accepted into pixels. The platform
// provides it in its Services: natively Debian's libpng and libjpeg-turbo, a browser its own.
class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // Fills `out` (info.width x info.height) or returns false with a reason. On success
    // `why` may name damage the decoder worked around (to be told once), else it is empty.
    virtual bool decode(std::span<const std::uint8_t> file, const PictureInfo& info, Bitmap& out,
                        std::string& why) = 0;
};

// A platform with no decoder of its own: every picture is reported undecodable.
class NullPictureDecoder : public PictureDecoder {
  public:
    bool decode(std::span<const std::uint8_t>, const PictureInfo&, Bitmap&, std::string& why) override {
        why = "this platform decodes no pictures";
        return false;
    }
};

} // namespace eng
