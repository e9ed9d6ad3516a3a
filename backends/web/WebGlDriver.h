#pragma once

#include "engine/RenderDriver.h"

#include <cstdint>
#include <vector>

namespace web {

// The renderer front's driver on the page's current WebGL context: one shader program,
// one vertex buffer, textures premultiplied on upload (so filtering never darkens a
// picture's edges and every blend is one multiply-add), each batch one draw call. The
// target is the canvas's drawing buffer, of the size the game sets before the frame.
// TextureIds are the context's own texture names.
class WebGlDriver : public eng::RenderDriver {
  public:
    WebGlDriver();
    ~WebGlDriver() override;
    WebGlDriver(const WebGlDriver&) = delete;
    WebGlDriver& operator=(const WebGlDriver&) = delete;

    // False when the context gives no program: nothing can be drawn.
    bool ok() const { return program_ != 0; }
    // The drawing buffer the next frames draw into, in pixels.
    void setTargetSize(int width, int height);

    eng::TextureId makeTexture(const std::uint8_t* rgba, int width, int height) override;
    // A texture of a picture the browser decoded (library_pictures.js's handle), which
    // lets its decoded copy go. 0 when there is none to upload.
    eng::TextureId makeTextureFromPicture(int handle);
    void freeTexture(eng::TextureId texture) override;
    eng::Size beginFrame() override;
    // Gathered, and drawn at the frame's end from one upload of the vertices.
    void draw(const eng::DrawBatch& batch) override;
    void endFrame() override;
    bool readPixels(eng::Bitmap& out) override;

  private:
    struct Call {
        eng::TextureId texture;
        eng::Blend blend;
        int first; // vertices
        int count;
    };
    void setBlend(eng::Blend blend);

    unsigned program_ = 0;
    unsigned buffer_ = 0;
    int scaleUniform_ = -1;
    int width_ = 0, height_ = 0;             // the target
    int scaleWidth_ = -1, scaleHeight_ = -1; // the target the scale uniform is for
    bool blendKnown_ = false;                // the context's blending is blend_
    eng::Blend blend_ = eng::Blend::Over;
    std::vector<float> vertices_; // the frame's: x y u v r g b a, six vertices a quad
    std::vector<Call> calls_;
};

} // namespace web
