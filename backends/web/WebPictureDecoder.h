#pragma once

#include "engine/PictureDecoder.h"

namespace web {

// In the page the browser decodes pictures itself, straight into textures
// (library_pictures.js); nothing in the engine asks for pixels there.
class WebPictureDecoder : public eng::PictureDecoder {
  public:
    bool decode(std::span<const std::uint8_t> file, const eng::PictureInfo& info, eng::Bitmap& out,
                std::string& why) override;
};

} // namespace web
