#pragma once

#include "engine/DrawList.h"
#include "engine/PicturePreloader.h"
#include "engine/PictureTrim.h"
#include "engine/TextureBudget.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>

namespace sdl {

// Draws the engine's drawing list with an SDL renderer, mapping the design area onto
// the whole output (stretch to fill). Pictures load lazily through the engine's
// TextureCache, or ahead when the preloader asks; a picture that cannot load is
// reported once and drawn as nothing. Only the box of a picture that shows is
// uploaded, and each quad is cut to it, so the picture looks as it would whole;
// opaque pictures are drawn without blending. Past the texture budget the pictures
// of scenes gone are let go (TextureBudget).
class SdlRenderer : public eng::PictureHost {
  public:
    // Past it the pictures of scenes gone go; the scene on screen keeps all of its own
    // whatever they come to (the photo's, every one it can show prepared: 31 MiB).
    static constexpr std::size_t kTextureBudget = 24u << 20;

    // `design`: the game's design area, stretched over the renderer's output.
    SdlRenderer(SDL_Renderer* renderer, eng::Size design);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const eng::DrawList& list);
    void prepare(const std::string& picture) override;
    // The file changed on disk: its texture goes, and the next frame that draws it
    // decodes it again.
    void forget(const std::string& picture);
    // Whole pictures, always blended, as before trimming (for comparisons); pictures
    // are loaded again.
    void setTrimming(bool on);
    // Bytes of texture memory held now (4 a pixel of every picture and label uploaded).
    std::size_t textureBytes() const;
    // The picture is loaded (or known not to load): drawing it now waits for nothing.
    bool ready(const std::string& picture) const { return pictures_.count(picture) > 0; }

  private:
    struct Label {
        SDL_Texture* texture = nullptr;
        std::uint64_t generation = 0;
        int width = 0;
        int height = 0;
        bool used = false;
    };
    struct Picture {
        SDL_Texture* texture = nullptr; // the box that shows; null when nothing shows or it cannot load
        eng::PictureTrim trim;
    };
    const Picture& picture(const std::string& name);
    SDL_Texture* bitmap(const eng::Bitmap& b);
    void drawQuad(const eng::DrawQuad& q, float sx, float sy, float outH);
    // Draws `shape`'s geometry with `q`'s colour and blending from `tex` (tw x th pixels).
    void drawTextured(const eng::DrawQuad& q, const eng::DrawQuad& shape, SDL_Texture* tex, int tw, int th,
                      bool opaque, float sx, float sy, float outH);
    void releasePictures();

    SDL_Renderer* renderer_;
    eng::Size design_;
    std::map<std::string, Picture> pictures_;
    std::map<const eng::Bitmap*, Label> labels_;
    eng::TextureBudget budget_{kTextureBudget};
    bool trimming_ = true;
};

} // namespace sdl
