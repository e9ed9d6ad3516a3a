#pragma once

#include "engine/DrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class TextureCache;

// Rasterises a DrawList into an RGBA8 frame with no display, for screenshots and tests.
// Pictures come from the engine's TextureCache, which reports one that cannot be drawn.
class SoftwareCanvas {
  public:
    explicit SoftwareCanvas(TextureCache& textures, int width = 640, int height = 1096);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    void render(const eng::DrawList& list);
    bool writePng(const std::string& path, std::string* error) const;

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    struct Texture {
        int width = 0;
        int height = 0;
        const std::uint8_t* rgba = nullptr; // straight alpha, row 0 at the top
    };
    struct Picture;

    const Texture* picture(const std::string& name);
    void drawQuad(const eng::DrawQuad& quad);

    TextureCache& textures_;
    int width_;
    int height_;
    std::vector<float> accum_; // premultiplied rgb, 3 floats a pixel, while compositing
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::string, std::unique_ptr<Picture>> pictures_;
};

} // namespace eng
