#pragma once

#include "engine/Geometry.h"

#include <map>
#include <string>

namespace eng {

class Assets;

// Knows the natural size of every picture, read from the file's header only (the
// pixels are the renderer's business). A missing or unreadable picture has size 0.
class TextureCache {
  public:
    explicit TextureCache(Assets& assets) : assets_(assets) {}
    Size size(const std::string& picture);

  private:
    Assets& assets_;
    std::map<std::string, Size> sizes_;
};

} // namespace eng
