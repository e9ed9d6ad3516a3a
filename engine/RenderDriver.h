#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"

#include <cstddef>
#include <cstdint>

namespace eng {

// A driver's texture; 0 is none.
using TextureId = std::uint32_t;

// How a batch lands on what is below it. Opaque: the texels cover it (an opaque
// picture at full opacity, nothing to blend). Over: source over, straight alpha.
// Add: added, saturating (particles).
enum class Blend : std::uint8_t { Opaque, Over, Add };

// A corner on the target, in pixels from its top-left, and the texture point it shows
// (0..1 across the texture, v down from its top row).
struct QuadCorner {
    float x = 0, y = 0;
    float u = 0, v = 0;
};

// A texture's rectangle drawn as a parallelogram: corners top-left, top-right,
// bottom-right, bottom-left of the texture's rectangle (two triangles, 0-1-2 and
// 0-2-3, for a driver that draws triangles). The tint multiplies the texels; a is the
// opacity; every channel is within 0..1.
struct TexturedQuad {
    QuadCorner corners[4];
    Color4 tint;
};

// Quads that share a texture and a blend, drawn in order.
struct DrawBatch {
    TextureId texture = 0;
    Blend blend = Blend::Over;
    const TexturedQuad* quads = nullptr;
    std::size_t count = 0;
};

// What a target does for the renderer front: make and free textures from pixels, draw
// batches, present; read the frame back where it can. Everything else (labels, the
// budget, trimming, design-to-target mapping, batching) is the front's.
class RenderDriver {
  public:
    virtual ~RenderDriver() = default;
    // A texture of width x height pixels, RGBA with straight alpha, rows top to bottom.
    // 0 when it cannot be made.
    virtual TextureId makeTexture(const std::uint8_t* rgba, int width, int height) = 0;
    // The same from decoded pixels no one needs after: a driver that keeps its textures
    // in memory may take them over (and change them) rather than copy them.
    virtual TextureId adoptTexture(Bitmap& pixels) {
        return makeTexture(pixels.rgba.data(), pixels.width, pixels.height);
    }
    virtual void freeTexture(TextureId texture) = 0;
    // A frame begins, black, on a target of the returned size in pixels.
    virtual Size beginFrame() = 0;
    virtual void draw(const DrawBatch& batch) = 0;
    // The frame is whole: shown, where the driver shows frames.
    virtual void endFrame() = 0;
    // The last frame as RGBA rows top to bottom, where the driver can read it back.
    virtual bool readPixels(Bitmap&) { return false; }
};

} // namespace eng
