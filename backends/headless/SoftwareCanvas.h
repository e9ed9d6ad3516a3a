#pragma once

#include "engine/DrawList.h"
#include "engine/TextureBudget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class TextureCache;

// Rasterises a DrawList into an RGBA8 frame with no display, for screenshots and tests.
// Pictures come from the engine's TextureCache, which reports one that cannot be drawn.
// Each is kept trimmed to the box that shows (PictureTrim) and sampled there as the
// whole picture would be, so trimming changes no pixel; past the memory budget the
// pictures of scenes gone are let go.
class SoftwareCanvas {
  public:
    static constexpr std::size_t kPictureBudget = 96u << 20;

    // `design`: the game's design area, drawn over width x height pixels (one a point
    // when no pixel size is given).
    SoftwareCanvas(TextureCache& textures, Size design);
    SoftwareCanvas(TextureCache& textures, Size design, int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    void render(const eng::DrawList& list);
    bool writePng(const std::string& path, std::string* error) const;
    // Whole pictures, as before trimming (for comparisons); pictures are decoded again.
    void setTrimming(bool on);
    // Bytes of decoded pictures held now.
    std::size_t pictureBytes() const { return budget_.bytes(); }

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    struct Texture {
        int width = 0; // the whole picture
        int height = 0;
        const std::uint8_t* rgba = nullptr; // the box's pixels, straight alpha, row 0 at the top
        int x = 0;                          // where the box lies in the picture
        int y = 0;
        int boxWidth = 0;
        int boxHeight = 0;
        bool whole() const { return x == 0 && y == 0 && boxWidth == width && boxHeight == height; }
    };
    struct Picture;

    const Texture* picture(const std::string& name);
    void drawQuad(const eng::DrawQuad& quad);

    TextureCache& textures_;
    Size design_;
    int width_;
    int height_;
    std::vector<float> accum_; // premultiplied rgb, 3 floats a pixel, while compositing
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::string, std::unique_ptr<Picture>> pictures_;
    TextureBudget budget_{kPictureBudget};
    bool trimming_ = true;
};

} // namespace eng
