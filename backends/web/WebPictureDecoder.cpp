#include "engine/PictureDecoder.h"

namespace {

// In the page the browser decodes pictures itself, straight into textures
// (library_pictures.js); nothing in the engine asks for pixels there.
class PageDecodes : public eng::PictureDecoder {
  public:
    bool decode(std::span<const std::uint8_t>, const eng::PictureInfo&, eng::Bitmap&,
                std::string& why) override {
        why = "pictures are decoded by the browser in the page";
        return false;
    }
};

} // namespace

std::unique_ptr<eng::PictureDecoder> eng::makePictureDecoder() {
    return std::make_unique<PageDecodes>();
}
