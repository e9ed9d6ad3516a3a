#pragma once

#include "engine/DrawList.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Assets;
}

namespace web {

// Draws the engine's drawing list with WebGL on the current context, mapping the
// design area onto the whole canvas (stretch to fill): pictures tinted and faded,
// particles added, labels from their bitmaps, the transition's black over all.
// Pictures are decoded by the browser (library_pictures.js) when first drawn and
// show from the frame after they are ready; one that cannot be decoded is reported
// once through the assets and drawn as nothing. Pictures not drawn lately give their
// texture memory back when the total grows past a budget.
class WebRenderer {
  public:
    explicit WebRenderer(eng::Assets& assets, std::size_t textureBudgetBytes = 160u << 20);
    ~WebRenderer();
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    bool ok() const { return program_ != 0; }
    // Draws into a drawing buffer of width x height pixels. Returns whether every
    // picture the list shows was drawn (none still decoding).
    bool render(const eng::DrawList& list, int width, int height);
    std::size_t textureBytes() const { return textureBytes_; }

  private:
    struct Picture {
        int handle = 0;       // the browser's decode, while it runs
        unsigned texture = 0; // once uploaded
        int width = 0;
        int height = 0;
        bool failed = false;
        std::uint64_t lastDrawn = 0;
    };
    struct Label {
        unsigned texture = 0;
        std::uint64_t generation = 0;
        int width = 0;
        int height = 0;
        bool used = false;
    };
    // The texture to draw a quad with, or 0 when there is none (yet).
    unsigned textureFor(const eng::DrawQuad& q, bool& waiting);
    unsigned picture(const std::string& name, bool& waiting);
    unsigned label(const eng::Bitmap& b);
    void addQuad(const eng::DrawQuad& q);
    void flush();
    void trimTextures();

    eng::Assets& assets_;
    std::size_t budget_;
    std::size_t textureBytes_ = 0;
    std::uint64_t frame_ = 0;
    unsigned program_ = 0;
    unsigned buffer_ = 0;
    unsigned white_ = 0; // plain fills and the fade
    int scaleUniform_ = -1;
    std::map<std::string, Picture> pictures_;
    std::map<const eng::Bitmap*, Label> labels_;
    std::vector<float> vertices_; // the batch: x y u v r g b a, six vertices a quad
    unsigned batchTexture_ = 0;
    bool batchAdditive_ = false;
};

} // namespace web
