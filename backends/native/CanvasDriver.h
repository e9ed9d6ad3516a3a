#pragma once

#include "engine/RenderDriver.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// The renderer front's driver on 8-bit frames in memory: the headless screenshots, the
// pictures of the look, a window's surface. Textures are premultiplied in the frame's
// byte order, each row's visible stretches found once (Runs).
//
// Sampling is bilinear in 16.16 fixed point with 8-bit weights, filtered premultiplied;
// blending is integer (source over, or added). Quads square to the frame take rows at
// a time: a texture at its own size is copied where opaque, one between rows blends two
// rows, a scaled one is filtered through a table of columns made once for the quad.
class CanvasDriver : public RenderDriver {
  public:
    // How a pixel lies in memory: the PNG's order, or that of most windows (XRGB).
    enum class Order { Rgba, Bgra };

    CanvasDriver(int width, int height, Order order);
    ~CanvasDriver() override;
    CanvasDriver(const CanvasDriver&) = delete;
    CanvasDriver& operator=(const CanvasDriver&) = delete;

    // What the frames draw into, and readPixels() reads, until another is set:
    // width x height pixels in the driver's order, rows `pitch` bytes apart; null for
    // none (nothing is drawn).
    void setTarget(std::uint8_t* frame, std::size_t pitch);
    // Another size; textures stay (they are in the same order).
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    Order order() const { return order_; }

    TextureId makeTexture(const std::uint8_t* rgba, int width, int height) override;
    // Premultiplied where they are: a decoded picture is not copied.
    TextureId adoptTexture(Bitmap& pixels) override;
    void freeTexture(TextureId texture) override;
    Size beginFrame() override;
    void draw(const DrawBatch& batch) override;
    void endFrame() override;
    bool readPixels(Bitmap& out) override;

  private:
    // Where a row of a texture shows: texels x .. x + length - 1, all of them opaque or
    // not; the rest of the row is transparent (or nearly all of it: gaps of a few texels
    // are blended as they come).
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
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> texels; // premultiplied, in the frame's order, row 0 at the top
        Runs runs;
    };

    // `tex` with its texels straight, made ready and numbered.
    TextureId add(std::unique_ptr<Texture> tex);
    void drawQuad(const Texture& tex, const TexturedQuad& q, bool additive);
    void clearRow(int y);

    int width_ = 0;
    int height_ = 0;
    Order order_;
    std::uint8_t* frame_ = nullptr;
    std::size_t pitch_ = 0;
    std::vector<std::unique_ptr<Texture>> textures_; // by id - 1; null where freed
    std::vector<TextureId> free_;
    // Scratch rows, kept across quads: sampled pixels, rows filtered between, columns.
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> fresh_; // a row of the frame not yet drawn into
    std::vector<std::uint16_t> between_;
    std::vector<std::int32_t> col0_, col1_;
    std::vector<std::uint16_t> colWeight_;
};

} // namespace eng
