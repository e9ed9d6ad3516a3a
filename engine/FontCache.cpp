#include "engine/FontCache.h"

#include "engine/Assets.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace eng {

struct FontCache::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {
const char* const kFallbackFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// Decodes UTF-8; bad bytes become '?'.
std::vector<int> codepoints(const std::string& s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        int cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}
} // namespace

FontCache::FontCache(Assets& assets) : assets_(assets) {}
FontCache::~FontCache() = default;

std::unique_ptr<FontCache::Face> FontCache::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto f = std::make_unique<Face>();
    f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (f->data.empty()) return nullptr;
    int offset = stbtt_GetFontOffsetForIndex(f->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) return nullptr;
    return f;
}

FontCache::Face* FontCache::face(const std::string& font) {
    // No name: the engine's own text (captions) in the fallback face, nothing to report.
    auto it = font.empty() ? faces_.end() : faces_.find(font);
    if (it != faces_.end() && it->second) return it->second.get();
    if (it == faces_.end() && !font.empty()) {
        auto f = load(assets_.path(font));
        if (!f) {
            assets_.reportProblem(font, assets_.exists(font) ? "unreadable font" : "missing font",
                                  "drawing its text with DejaVu Sans");
        }
        Face* raw = f.get();
        faces_[font] = std::move(f);
        if (raw) return raw;
    }
    if (!fallbackTried_) {
        fallbackTried_ = true;
        for (const char* p : kFallbackFonts)
            if ((fallback_ = load(p))) break;
    }
    return fallback_.get();
}

Size FontCache::measure(const std::string& font, float px, const std::string& text) {
    Face* f = face(font);
    if (!f || px <= 0) return {};
    float scale = stbtt_ScaleForPixelHeight(&f->info, px);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
    float width = 0;
    std::vector<int> cps = codepoints(text);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f->info, cps[i], &adv, &lsb);
        width += adv * scale;
        if (i + 1 < cps.size()) width += scale * stbtt_GetCodepointKernAdvance(&f->info, cps[i], cps[i + 1]);
    }
    return {std::ceil(width), std::ceil((ascent - descent) * scale)};
}

Bitmap FontCache::render(const std::string& font, float px, const std::string& text) {
    Bitmap bmp;
    Size s = measure(font, px, text);
    Face* f = face(font);
    if (!f || s.width <= 0 || s.height <= 0) return bmp;
    bmp.width = static_cast<int>(s.width);
    bmp.height = static_cast<int>(s.height);
    std::vector<unsigned char> cover(static_cast<std::size_t>(bmp.width) * bmp.height, 0);
    float scale = stbtt_ScaleForPixelHeight(&f->info, px);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
    int baseline = static_cast<int>(std::lround(ascent * scale));
    float x = 0;
    std::vector<int> cps = codepoints(text);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&f->info, cps[i], scale, scale, &x0, &y0, &x1, &y1);
        int gx = static_cast<int>(std::floor(x)) + x0;
        int gy = baseline + y0;
        int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> glyph(static_cast<std::size_t>(gw) * gh);
            stbtt_MakeCodepointBitmap(&f->info, glyph.data(), gw, gh, gw, scale, scale, cps[i]);
            for (int yy = 0; yy < gh; ++yy)
                for (int xx = 0; xx < gw; ++xx) {
                    int tx = gx + xx, ty = gy + yy;
                    if (tx < 0 || ty < 0 || tx >= bmp.width || ty >= bmp.height) continue;
                    unsigned char& c = cover[static_cast<std::size_t>(ty) * bmp.width + tx];
                    c = static_cast<unsigned char>(
                        std::max<int>(c, glyph[static_cast<std::size_t>(yy) * gw + xx]));
                }
        }
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f->info, cps[i], &adv, &lsb);
        x += adv * scale;
        if (i + 1 < cps.size()) x += scale * stbtt_GetCodepointKernAdvance(&f->info, cps[i], cps[i + 1]);
    }
    bmp.rgba.resize(cover.size() * 4);
    for (std::size_t i = 0; i < cover.size(); ++i) {
        bmp.rgba[i * 4 + 0] = bmp.rgba[i * 4 + 1] = bmp.rgba[i * 4 + 2] = 255;
        bmp.rgba[i * 4 + 3] = cover[i];
    }
    return bmp;
}

} // namespace eng
