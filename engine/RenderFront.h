#pragma once

#include "engine/DrawList.h"
#include "engine/PicturePreloader.h"
#include "engine/PictureSource.h"
#include "engine/PictureTrim.h"
#include "engine/RenderDriver.h"
#include "engine/TextureBudget.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// Draws the engine's drawing list on a driver, the same way on every target: the
// design area stretched over the whole target, pictures tinted and faded, particles
// added, labels from their bitmaps, plain fills, the transition's black over all.
//
// It owns what every target shares. Label textures are made from their bitmaps and
// freed when a frame no longer shows them. Pictures come from the source, trimmed to
// the box that shows, and each quad is cut to that box, so a picture looks as it
// would whole; an opaque one at full opacity is drawn without blending. Past the
// budget the pictures of scenes gone are let go (TextureBudget). Quads go to the
// driver in batches that share a texture and a blend.
class RenderFront : public PictureHost {
  public:
    // Pictures a source that answers later may have under way at once, so their
    // decoded copies stay few.
    static constexpr std::size_t kPreparingAtOnce = 4;

    // `design`: the game's design area, stretched over the driver's target.
    RenderFront(RenderDriver& driver, PictureSource& pictures, Size design, std::size_t budgetBytes);
    ~RenderFront() override;
    RenderFront(const RenderFront&) = delete;
    RenderFront& operator=(const RenderFront&) = delete;

    // One frame. Returns whether every picture it shows was drawn (none on its way).
    bool render(const DrawList& list);
    // Ready ahead (or on its way), so the frame that first shows it waits for nothing.
    void prepare(const std::string& picture) override;
    // The file changed on disk: the next frame that draws it loads it again.
    void forget(const std::string& picture);
    // Whole pictures, always blended, as before trimming (for comparisons); pictures
    // are loaded again.
    void setTrimming(bool on);
    // Bytes of texture held now: 4 a pixel of every picture and label.
    std::size_t textureBytes() const;
    // Loaded (or known not to load): drawing it now waits for nothing.
    bool ready(const std::string& picture) const;
    // Quads and batches the last frame handed the driver.
    std::size_t lastQuads() const { return lastQuads_; }
    std::size_t lastBatches() const { return lastBatches_; }

  private:
    struct Picture {
        TextureId texture = 0;
        PictureTrim trim;
        bool done = false; // loaded, or known not to load
    };
    struct Label {
        TextureId texture = 0;
        std::uint64_t generation = 0;
        std::size_t bytes = 0;
        bool used = false;
    };
    // `now`: the frame being drawn shows it.
    Picture& picture(const std::string& name, bool& waiting, bool now);
    TextureId label(const Bitmap& b);
    TextureId white();
    void drawPicture(const DrawQuad& q, bool& waiting);
    // `shape` (a quad in design space) in `color`, onto the batch of `texture`.
    void add(TextureId texture, Blend blend, const DrawQuad& shape, const Color4& color);
    void flush();
    void advancePreparing();
    void release(const std::string& name);
    void releasePictures();

    RenderDriver& driver_;
    PictureSource& pictures_;
    Size design_;
    TextureBudget budget_;
    bool trimming_ = true;
    std::unordered_map<std::string, Picture> loaded_;
    std::unordered_map<const Bitmap*, Label> labels_;
    std::deque<std::string> preparing_; // asked for ahead, in order
    TextureId white_ = 0;               // plain fills and the fade
    // The frame being drawn: design to target, and the batch being gathered.
    float scaleX_ = 1, scaleY_ = 1, height_ = 0;
    std::vector<TexturedQuad> batch_;
    TextureId batchTexture_ = 0;
    Blend batchBlend_ = Blend::Over;
    std::size_t quads_ = 0, batches_ = 0, lastQuads_ = 0, lastBatches_ = 0;
};

} // namespace eng
