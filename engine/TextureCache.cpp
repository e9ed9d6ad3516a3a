#include "engine/TextureCache.h"

#include "engine/Assets.h"

#include <stb_image.h>

namespace eng {

Size TextureCache::size(const std::string& picture) {
    auto it = sizes_.find(picture);
    if (it != sizes_.end()) return it->second;
    Size s;
    if (!picture.empty()) {
        int w = 0, h = 0, comp = 0;
        if (!assets_.exists(picture)) {
            assets_.reportProblem(picture, "missing picture", "no such file in " + assets_.dir());
        } else if (!stbi_info(assets_.path(picture).c_str(), &w, &h, &comp)) {
            assets_.reportProblem(picture, "broken picture", stbi_failure_reason());
        } else {
            s = {static_cast<float>(w), static_cast<float>(h)};
        }
    }
    sizes_[picture] = s;
    return s;
}

} // namespace eng
