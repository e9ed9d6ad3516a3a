#pragma once

#include "engine/RenderDriver.h"

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sdl {

// The renderer front's driver on pixman, the compositor under the X server and cairo,
// drawing into a buffer it is given (a window's surface): XRGB, a pixel a 32-bit word
// (B, G, R, X in memory on a little-endian machine). Textures are premultiplied pixman
// images (opaque ones without alpha); each quad is composited through the inverse of
// its affine map, filtered bilinearly, its texels clamped to the rectangle it shows,
// onto the pixels whose centres lie inside it (as the headless canvas draws), the
// tint a solid mask.
class PixmanDriver : public eng::RenderDriver {
  public:
    PixmanDriver();
    ~PixmanDriver() override;
    PixmanDriver(const PixmanDriver&) = delete;
    PixmanDriver& operator=(const PixmanDriver&) = delete;

    // The frame's buffer: width x height pixels, rows `pitch` bytes apart (a multiple
    // of 4). The design area fills the part `vx, vy, vw, vh` of it (full screen, with
    // black bars beside); the rest is black. Kept until set again; none: no frame.
    void setTarget(std::uint8_t* pixels, int width, int height, std::size_t pitch);
    void setTarget(std::uint8_t* pixels, int width, int height, std::size_t pitch, int vx, int vy, int vw,
                   int vh);

    eng::TextureId makeTexture(const std::uint8_t* rgba, int width, int height) override;
    void freeTexture(eng::TextureId texture) override;
    eng::Size beginFrame() override;
    void draw(const eng::DrawBatch& batch) override;
    void endFrame() override;
    bool readPixels(eng::Bitmap& out) override;

  private:
    // Premultiplied ARGB words as a pixman image.
    struct Texels {
        std::vector<std::uint32_t> words;
        pixman_image_t* image = nullptr;
        std::uint32_t tint = 0xffffff; // the colour they were multiplied by (R, G, B bytes)
        ~Texels();
    };
    struct Texture {
        Texels texels;
        int width = 0;
        int height = 0;
        bool opaque = false;
        // Copies multiplied by a colour quads tint it with again and again (particles
        // in one colour): blended in one pass as an untinted picture is. A colour asked
        // for once is only noted: particles whose colour changes as they live never
        // repeat one, and a copy each would cost more than it saves.
        std::vector<std::unique_ptr<Texels>> tinted;
        std::uint32_t asked[8] = {};
        unsigned nextAsked = 0;
    };
    // The texels of `t` in `rgb`, made now if asked for before; null when there is no
    // copy (yet, or for a texture too large to keep one of).
    const Texels* tinted(Texture& t, std::uint32_t rgb);
    void drawQuad(Texture& t, eng::Blend blend, const eng::TexturedQuad& q);
    // The black the frame begins with, unless the first quad covers it all.
    void clearIfPending(bool covered);
    void releaseView();

    std::vector<std::unique_ptr<Texture>> textures_; // by id - 1; null where freed
    std::vector<eng::TextureId> free_;
    std::uint8_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    std::size_t pitch_ = 0;
    int vx_ = 0, vy_ = 0, vw_ = 0, vh_ = 0;
    pixman_image_t* view_ = nullptr; // the design area's pixels of the frame
    bool clearPending_ = false;
    std::vector<pixman_box32_t> spans_;
};

} // namespace sdl
