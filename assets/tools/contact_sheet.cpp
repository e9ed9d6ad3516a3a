// contact_sheet OUT.png COLUMNS SHOT.png...
//
// The pack at a glance: screenshots laid out as thumbnails, each named under it.

#include "Canvas.h"
#include "Encoding.h"
#include "Lettering.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "stb_image.h"

using namespace art;
namespace fs = std::filesystem;

namespace {

// Lays screenshots out in a grid of quarter-size thumbnails on one canvas and encodes it as a PNG.
// The canvas is sized from the number of shots before any is decoded; then each shot in turn is
// loaded, drawn pixel by pixel through bilinear sampling, and captioned from its file name. An
// Image must have loaded before it is sampled, because sampling indexes rgba unchecked. The output
// file is opened only after every shot has loaded, so a failed load leaves it untouched.
struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    bool load(const std::string& path) {
        int n = 0;
        // The 4 asks for RGBA whatever the file holds, which the size of rgba and the indexing in
        // sample rely on; n receives the file's own channel count.
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!px) return false;
        rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
        stbi_image_free(px);
        return true;
    }
    // Bilinear sample at picture coordinates, straight alpha.
    void sample(float x, float y, float out[4]) const {
        // Pixel centres lie at half coordinates, so 2.0 becomes 1.5 and blends columns 1 and 2
        // equally. Clamping repeats the edge pixels outside the picture.
        x = std::clamp(x - 0.5f, 0.f, w - 1.f), y = std::clamp(y - 0.5f, 0.f, h - 1.f);
        const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const float fx = x - x0, fy = y - y0;
        const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        const int xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        float a = 0, c[3] = {0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const unsigned char* p = &rgba[(static_cast<size_t>(ys[k]) * w + xs[k]) * 4];
            // Colours are weighted by alpha so that transparent neighbours do not tint the result:
            // half opaque red and half clear sums to a = 0.5, red 0.5, and the division below
            // restores red 1.
            const float pa = wt[k] * p[3] / 255.f;
            a += pa;
            for (int i = 0; i < 3; ++i) c[i] += pa * p[i] / 255.f;
        }
        for (int i = 0; i < 3; ++i) out[i] = a > 0 ? c[i] / a : 0;
        out[3] = a;
    }
};

// Draws img scaled by s with its centre at (cx, cy) in canvas pixels.
void place(Canvas& cv, const Image& img, float cx, float cy, float s, float opacity) {
    const float w = img.w * s, h = img.h * s;
    const int x0 = std::max(0, static_cast<int>(cx - w / 2)),
              x1 = std::min(cv.width(), static_cast<int>(cx + w / 2) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - h / 2)),
              y1 = std::min(cv.height(), static_cast<int>(cy + h / 2) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px[4];
            // Maps the centre of the canvas pixel back into the picture.
            img.sample((x + 0.5f - (cx - w / 2)) / s, (y + 0.5f - (cy - h / 2)) / s, px);
            cv.blend(x, y, {px[0], px[1], px[2]}, px[3] * opacity);
        }
}

int sheet(const std::string& out, int columns, const std::vector<std::string>& shots) {
    LabelFont font;
    if (!font.load(kWordsFont)) return std::cerr << "cannot load " << kWordsFont << "\n", 1;
    const float s = 0.25f;
    const int tw = static_cast<int>(640 * s), th = static_cast<int>(1096 * s), gap = 14, caption = 26;
    // Rounds up, so 7 shots in 3 columns take (7 + 2) / 3 = 3 rows. columns must not be 0.
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    const int W = columns * (tw + gap) + gap, H = rows * (th + caption + gap) + gap;
    Canvas cv(W, H);
    roundBox(cv, BoxF{0, 0, static_cast<float>(W), static_cast<float>(H)}, 0, rgb255(54, 46, 70));
    for (size_t i = 0; i < shots.size(); ++i) {
        Image img;
        if (!img.load(shots[i])) return std::cerr << "cannot load " << shots[i] << "\n", 1;
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const float x = gap + col * (tw + gap), y = gap + row * (th + caption + gap);
        // Drawn before the picture, which leaves a 2 pixel border showing around it.
        roundBox(cv, BoxF{x - 2, y - 2, tw + 4.f, th + 4.f}, 3, rgb255(230, 220, 240));
        place(cv, img, x + tw / 2.f, y + th / 2.f, s, 1);
        std::string name = fs::path(shots[i]).stem().string();
        const size_t cut = name.find('_');
        // Drops a prefix of at most two characters: "07_Home_Night" becomes "Home Night", while
        // "Home_Night" keeps its first word.
        if (cut != std::string::npos && cut <= 2) name = name.substr(cut + 1);
        for (char& c : name)
            if (c == '_') c = ' ';
        TextStyle st;
        st.fill = kWhite;
        st.outline = rgb255(54, 46, 70);
        st.shadow = false;
        drawText(cv, font, name, {x, y + th + 4, static_cast<float>(tw), caption - 6.f}, 20, st);
    }
    const Bytes png = encodePng(cv.pixels(4, {}), W, H);
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    // atoi gives 0 for text that is not a number; the floor of 1 keeps sheet from dividing by
    // zero.
    if (a.size() >= 3) return sheet(a[0], std::max(1, std::atoi(a[1].c_str())), {a.begin() + 2, a.end()});
    std::cerr << "usage: contact_sheet OUT.png COLUMNS SHOT.png...\n";
    return 2;
}
