#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Assets;
class PictureDecoder;
struct PictureInfo;

// The one place pictures are read: every node that sizes itself by a picture and every
// renderer that draws one asks here. Sizes come from the file's header and structure
// (PictureInfo) without decoding; pixels from the platform's PictureDecoder. A missing,
// broken, oversized or non-PNG/JPEG picture is reported once (Assets), has size 0 and
// draws as nothing.
class TextureCache {
  public:
    TextureCache(Assets& assets, PictureDecoder& decoder);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    Size size(const std::string& picture);
    // The picture's pixels (RGBA, row 0 at the top); false when it cannot be drawn.
    bool decode(const std::string& picture, Bitmap& out);
    // decode() in its three steps, for decoding elsewhere than where the engine runs:
    // the file read and checked here, its bytes decoded by decoder() anywhere, and what
    // the decoder said told here. Each reports a problem as decode() would.
    bool read(const std::string& picture, std::vector<std::uint8_t>& bytes, PictureInfo& info);
    PictureDecoder& decoder() { return decoder_; }
    bool decoded(const std::string& picture, bool ok, const std::string& why);
    // The file changed on disk: its size is read again when next asked.
    void forget(const std::string& picture) { sizes_.erase(picture); }
    Assets& assets() { return assets_; }

  private:
    Assets& assets_;
    PictureDecoder& decoder_; // the platform's
    std::map<std::string, Size> sizes_;
};

} // namespace eng
