/*
 * Appends a name label to the draw list for each captioned picture on screen. The first use of a
 * picture renders its label and measures where its visible pixels lie; both are cached, and later
 * frames only place the label. The appended quads point at the cached bitmaps, so the Captions
 * object must outlive any use of the list.
 */
#include "engine/Captions.h"

#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/FontCache.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kTextPoints = 15;
constexpr int kPad = 3;
constexpr int kNudges = 8;

// Rectangles that merely share an edge do not count as overlapping.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
} // namespace

// Lays white text over a dark plate of 75% opacity, using only the alpha of the given text.
Bitmap captionPlate(const Bitmap& text) {
    static std::uint64_t generations = 0;
    Bitmap b;
    b.width = text.width + 2 * kPad;
    b.height = text.height + 2 * kPad;
    b.rgba.assign(static_cast<std::size_t>(b.width) * b.height * 4, 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
            const int tx = x - kPad, ty = y - kPad;
            const float cover =
                tx >= 0 && ty >= 0 && tx < text.width && ty < text.height
                    ? text.rgba[(static_cast<std::size_t>(ty) * text.width + tx) * 4 + 3] / 255.f
                    : 0.f;
            // This is the combined opacity of text over plate, and white is the text's share of
            // it, as unpremultiplied colour needs. A cover of 0.5 gives an opacity of 0.875, a
            // share of about 0.57 and a level of 156.
            const float a = 0.75f + 0.25f * cover;
            const float white = cover / a;
            const auto level = static_cast<std::uint8_t>(std::lround(24 + (255 - 24) * white));
            p[0] = p[1] = level;
            p[2] = static_cast<std::uint8_t>(std::lround(40 + (255 - 40) * white));
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    // Each plate gets a number of its own, from 1 up.
    b.generation = ++generations;
    return b;
}

struct Captions::Caption {
    Bitmap label;
    // The centre of the picture's drawn (not fully transparent) part, in 0..1 of its width
    // and height from the top left: a girl's eyes are named on her eyes, not mid-screen.
    float u = 0.5f, v = 0.5f;
};

Captions::Captions(Assets& assets, FontCache& fonts, Size screen)
    : assets_(assets), fonts_(fonts), screen_(screen) {}
Captions::~Captions() = default;

const Captions::Caption& Captions::caption(const std::string& picture) {
    auto& slot = captions_[picture];
    // A picture that failed to load is kept too, with its centre in the middle, and is not tried
    // again.
    if (slot) return *slot;
    slot = std::make_unique<Caption>();
    slot->label = captionPlate(fonts_.render("", kTextPoints, picture));
    int w = 0, h = 0, channels = 0;
    if (std::uint8_t* px = stbi_load(assets_.path(picture).c_str(), &w, &h, &channels, 4)) {
        // The box starts inside out so the first visible pixel sets all four sides; x1 stays -1 if
        // there is none.
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[(static_cast<std::size_t>(y) * w + x) * 4 + 3] > 0)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        if (x1 >= 0) {
            // The last column is inclusive, hence the 1: columns 10 to 19 of 40 give 15 / 40 =
            // 0.375.
            slot->u = (x0 + x1 + 1) / 2.f / w;
            slot->v = (y0 + y1 + 1) / 2.f / h;
        }
        stbi_image_free(px);
    }
    return *slot;
}

void Captions::annotate(DrawList& list) {
    // Collected apart, because appending to the list while looping over it could invalidate the
    // loop.
    std::vector<DrawQuad> labels;
    std::vector<Rect> placed;
    const Size screen = screen_;
    for (const DrawQuad& q : list.quads) {
        if (!q.caption || q.picture.empty() || q.size.width <= 0 || q.size.height <= 0) continue;
        const Caption& c = caption(q.picture);
        if (c.label.width <= 0) continue;
        // The drawn centre in the quad's own points (y up), through the quad's uv window.
        const float du = q.u1 - q.u0, dv = q.v1 - q.v0;
        if (du == 0 || dv == 0) continue;
        // With a window from 0.25 to 0.75, a centre at 0.375 lies a quarter of the way across, at
        // 25 of 100 points.
        const float lx = (c.u - q.u0) / du * q.size.width;
        const float ly = (q.v1 - c.v) / dv * q.size.height;
        const Vec2 at = q.transform.apply({lx, ly});
        // Written as a negated test so that a NaN position is skipped as well.
        if (!(at.x >= 0 && at.y >= 0 && at.x <= screen.width && at.y <= screen.height)) continue;
        // Whole on screen, so a sprite at the edge still shows its whole name.
        const float w = static_cast<float>(c.label.width), h = static_cast<float>(c.label.height);
        // The inner max keeps the clamp's range valid when a label is larger than the screen; it
        // then sits at 0.
        Rect r{std::round(std::clamp(at.x - w / 2, 0.f, std::max(0.f, screen.width - w))),
               std::round(std::clamp(at.y - h / 2, 0.f, std::max(0.f, screen.height - h))), w, h};
        // Each try moves the label by its height plus one and tests it against all those placed
        // before; after the last try it stays where it is.
        for (int i = 0; i < kNudges; ++i) {
            if (std::none_of(placed.begin(), placed.end(), [&](const Rect& p) { return overlaps(p, r); }))
                break;
            r.y -= r.height + 1;
        }
        placed.push_back(r);
        DrawQuad label;
        label.bitmap = &c.label;
        label.transform = Affine{1, 0, 0, 1, r.x, r.y};
        label.size = {r.width, r.height};
        labels.push_back(std::move(label));
    }
    for (DrawQuad& l : labels) list.quads.push_back(std::move(l));
}

} // namespace eng
