#pragma once

#include "engine/PictureDecoder.h"

namespace native {

// PNG through libpng's simplified reader, JPEG through libjpeg-turbo: both decoders are
// Debian's, fuzzed continuously upstream. What libjpeg decodes is taken, CMYK too; its
// warnings (damage it works around) come back in `why` with the pixels, but a scan cut
// short is an error, and a JPEG may not hold more scans than a real picture needs.
class NativePictureDecoder : public eng::PictureDecoder {
  public:
    bool decode(std::span<const std::uint8_t> file, const eng::PictureInfo& info, eng::Bitmap& out,
                std::string& why) override;
};

} // namespace native
