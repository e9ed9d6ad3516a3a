/*
 * Reads picture files through the assets and turns them into sizes or pixels, reporting failures
 * under the picture's name. Both size() and decode() go through read(), which checks the file's
 * structure before any pixels are decoded; decode() then ends in decoded(), which a caller
 * decoding elsewhere calls itself. Only sizes are remembered; pixels are decoded anew on each
 * call.
 */
#include "engine/TextureCache.h"

#include "engine/Assets.h"
#include "engine/PictureDecoder.h"
#include "engine/PictureInfo.h"

namespace eng {

TextureCache::TextureCache(Assets& assets, PictureDecoder& decoder) : assets_(assets), decoder_(decoder) {}
TextureCache::~TextureCache() = default;

bool TextureCache::read(const std::string& picture, std::vector<std::uint8_t>& bytes, PictureInfo& info) {
    if (!assets_.read(picture, "picture", PictureInfo::kMaxFileBytes, bytes)) return false;
    std::string why;
    if (!PictureInfo::read(bytes, info, why)) {
        assets_.reportProblem(picture, "broken picture", why);
        return false;
    }
    return true;
}

Size TextureCache::size(const std::string& picture) {
    auto it = sizes_.find(picture);
    if (it != sizes_.end()) return it->second;
    Size s;
    std::vector<std::uint8_t> bytes;
    PictureInfo info;
    if (!picture.empty() && read(picture, bytes, info))
        s = {static_cast<float>(info.width), static_cast<float>(info.height)};
    // A failure is stored too, as size 0, so a bad file is not read again for its size until
    // forget().
    sizes_[picture] = s;
    return s;
}

bool TextureCache::decode(const std::string& picture, Bitmap& out) {
    std::vector<std::uint8_t> bytes;
    PictureInfo info;
    if (picture.empty() || !read(picture, bytes, info)) return false;
    std::string why;
    const bool ok = decoder_.decode(bytes, info, out, why);
    return decoded(picture, ok, why);
}

bool TextureCache::decoded(const std::string& picture, bool ok, const std::string& why) {
    if (!ok) {
        assets_.reportProblem(picture, "broken picture", why);
        return false;
    }
    // A success that comes with a reason means damage: it is reported, yet the picture is still
    // drawn.
    if (!why.empty()) assets_.reportProblem(picture, "damaged picture", why + "; showing what decodes");
    return true;
}

} // namespace eng
