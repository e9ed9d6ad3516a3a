#pragma once

#include "engine/DrawList.h"
#include "engine/PicturePreloader.h"
#include "engine/PictureTrim.h"
#include "engine/TextureBudget.h"

#include <cstdint>
#include <deque>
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
// Pictures are decoded by the browser (library_pictures.js) when first drawn, or when
// the preloader asks, and show from the frame after they are ready; one that cannot be
// decoded is reported once through the assets and drawn as nothing. Only the box of a
// picture that shows is uploaded, and each quad is cut to it; opaque pictures are
// drawn without blending. Past the texture budget the pictures of scenes gone are let
// go (TextureBudget).
class WebRenderer : public eng::PictureHost {
  public:
    // `design`: the game's design area, stretched over the canvas.
    WebRenderer(eng::Assets& assets, eng::Size design, std::size_t textureBudgetBytes = 48u << 20);
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    bool ok() const { return program_ != 0; }
    // Draws into a drawing buffer of width x height pixels. Returns whether every
    // picture the list shows was drawn (none still decoding).
    bool render(const eng::DrawList& list, int width, int height);
    // Starts the browser's decoding; a few run at once, between frames.
    void prepare(const std::string& picture) override;
    std::size_t textureBytes() const { return budget_.bytes(); }

  private:
    struct Picture {
        int handle = 0;       // the browser's decode (or its cut to the box), while it runs
        unsigned texture = 0; // once uploaded
        eng::PictureTrim trim;
        bool boxKnown = false;
        bool done = false; // uploaded, or nothing to upload (it failed, or nothing shows)
    };
    struct Label {
        unsigned texture = 0;
        std::uint64_t generation = 0;
        int width = 0;
        int height = 0;
        bool used = false;
    };
    // The picture, as far as it has come; `waiting` is set while the browser works on it.
    Picture& picture(const std::string& name, bool& waiting);
    void upload(const std::string& name, Picture& p);
    unsigned label(const eng::Bitmap& b);
    void drawPicture(const eng::DrawQuad& q, bool& waiting);
    void batch(unsigned texture, bool additive, bool opaque);
    void addQuad(const eng::DrawQuad& shape, const eng::Color4& color);
    void flush();
    void advancePreparing();
    void releaseOverflow();

    eng::Assets& assets_;
    eng::Size design_;
    eng::TextureBudget budget_;
    unsigned program_ = 0;
    unsigned buffer_ = 0;
    unsigned white_ = 0; // plain fills and the fade
    int scaleUniform_ = -1;
    std::map<std::string, Picture> pictures_;
    std::map<const eng::Bitmap*, Label> labels_;
    std::deque<std::string> preparing_; // asked for ahead, in order
    std::vector<float> vertices_;       // the batch: x y u v r g b a, six vertices a quad
    unsigned batchTexture_ = 0;
    bool batchAdditive_ = false;
    bool batchOpaque_ = false;
};

} // namespace web
