#pragma once

#include "engine/DrawList.h"
#include "engine/PicturePreloader.h"
#include "engine/TextureBudget.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class TextureCache;

// Rasterises a DrawList into an 8-bit frame: the headless screenshots and the pictures
// of the look; it can draw into a window's surface too. Pictures come from the engine's
// TextureCache, which reports one that cannot be drawn. Each is kept trimmed to the box
// that shows (PictureTrim), premultiplied in the frame's byte order, and sampled there
// as the whole picture would be, so trimming changes no pixel; past the memory budget
// the pictures of scenes gone are let go.
//
// Sampling is bilinear in 16.16 fixed point with 8-bit weights, filtered premultiplied;
// blending is integer (source over, or added). Quads square to the frame take rows
// at a time: an opaque picture at its own size is copied, one between rows blends
// two rows, a scaled one is filtered through a table of columns made once.
class SoftwareCanvas : public PictureHost {
  public:
    static constexpr std::size_t kPictureBudget = 96u << 20;
    // How a pixel lies in memory: the PNG's order, or that of most windows (XRGB).
    enum class Order { Rgba, Bgra };

    // `design`: the game's design area, drawn over width x height pixels (one a point
    // when no pixel size is given).
    SoftwareCanvas(TextureCache& textures, Size design);
    SoftwareCanvas(TextureCache& textures, Size design, int width, int height, Order order = Order::Rgba);
    ~SoftwareCanvas() override;
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    void render(const eng::DrawList& list);
    // Draws into `target` instead of pixels(): width() x height() pixels in the canvas's
    // order, rows `pitch` bytes apart (a window's surface).
    void render(const eng::DrawList& list, std::uint8_t* target, std::size_t pitch);
    // Another size (a window resized) or byte order (pictures are converted again).
    void reshape(int width, int height, Order order);
    bool writePng(const std::string& path, std::string* error) const;
    // Any frame of this canvas's kind: opaque, `pitch` bytes a row, 4 a pixel.
    static bool writePng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                         std::size_t pitch, Order order, std::string* error);
    // Whole pictures, as before trimming (for comparisons); pictures are decoded again.
    void setTrimming(bool on);
    // Decoded ahead, so the frame that first shows it waits for nothing.
    void prepare(const std::string& picture) override;
    // Bytes of decoded pictures held now.
    std::size_t pictureBytes() const { return budget_.bytes(); }

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Order order() const { return order_; }

  private:
    // Where a row of a picture shows: texels x .. x + length - 1 of the box, all of them
    // opaque or not; the rest of the row is transparent (or nearly all of it: gaps of
    // a few texels are blended as they come).
    struct Run {
        std::uint16_t x = 0;
        std::uint16_t length = 0;
        bool opaque = false;
    };
    struct Runs {
        std::vector<std::uint32_t> rows; // row y's runs are runs[rows[y]] .. runs[rows[y + 1] - 1]
        std::vector<Run> runs;
        void build(const std::uint8_t* texels, int width, int height);
    };
    struct Texture {
        int width = 0; // the whole picture
        int height = 0;
        const std::uint8_t* texels = nullptr; // the box's pixels, premultiplied, row 0 at the top
        int x = 0;                            // where the box lies in the picture
        int y = 0;
        int boxWidth = 0;
        int boxHeight = 0;
        bool opaque = false; // every texel opaque: copied where nothing scales or tints it
        const Runs* runs = nullptr;
        bool whole() const { return x == 0 && y == 0 && boxWidth == width && boxHeight == height; }
    };
    struct Picture;
    struct Label {
        std::uint64_t generation = 0;
        std::vector<std::uint8_t> texels;
        Runs runs;
        bool used = false;
    };

    const Texture* picture(const std::string& name);
    bool label(const Bitmap& b, Texture& out);
    void drawQuad(const eng::DrawQuad& quad);
    void clearRow(int y);
    void releasePictures();

    TextureCache& textures_;
    Size design_;
    int width_;
    int height_;
    Order order_;
    std::vector<std::uint8_t> pixels_;
    // The frame drawn now: pixels_ or a window's.
    std::uint8_t* frame_ = nullptr;
    std::size_t pitch_ = 0;
    // Scratch rows, kept across quads: sampled pixels, rows filtered between, columns.
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> fresh_; // a row of the frame not yet drawn into
    std::vector<std::uint16_t> between_;
    std::vector<std::int32_t> col0_, col1_;
    std::vector<std::uint16_t> colWeight_;
    std::unordered_map<std::string, std::unique_ptr<Picture>> pictures_;
    std::unordered_map<const Bitmap*, Label> labels_;
    TextureBudget budget_{kPictureBudget};
    bool trimming_ = true;
};

} // namespace eng
