#pragma once

#include "backends/native/CanvasDriver.h"
#include "engine/DrawList.h"
#include "engine/PicturePreloader.h"
#include "engine/PictureSource.h"
#include "engine/RenderFront.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class TextureCache;

// Draws a DrawList into an 8-bit frame: the headless screenshots and the pictures of
// the look; it can draw into a window's surface too. The renderer front over the
// canvas's own driver (CanvasDriver), with pictures decoded by the engine's
// TextureCache, which reports one that cannot be drawn; past the memory budget the
// pictures of scenes gone are let go.
class SoftwareCanvas : public PictureHost {
  public:
    static constexpr std::size_t kPictureBudget = 96u << 20;
    using Order = CanvasDriver::Order;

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
    void prepare(const std::string& picture) override { front_->prepare(picture); }
    // Bytes of pictures and labels held now.
    std::size_t pictureBytes() const { return front_->textureBytes(); }

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    int width() const { return driver_->width(); }
    int height() const { return driver_->height(); }
    Order order() const { return driver_->order(); }

  private:
    Size design_;
    DecodedPictures pictures_;
    bool trimming_ = true;
    std::unique_ptr<CanvasDriver> driver_;
    std::unique_ptr<RenderFront> front_; // before the driver it draws on goes
    std::vector<std::uint8_t> pixels_;
};

} // namespace eng
