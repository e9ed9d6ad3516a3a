/*
 * Lays out and draws single lines of text through FontFace. face() picks the font, from the cache,
 * the assets or the fallback, and layout() turns the text into glyphs with pen positions.
 * measure() and render() both go through these two with the same clamped scale, so a rendered
 * bitmap is as large as the measured box. With no usable face at all, measure() gives an empty
 * size and render() an empty bitmap.
 */
#include "engine/FontCache.h"

#include "engine/Assets.h"
#include "engine/FontFace.h"
#include "engine/FontTables.h"
#include "engine/PlainFile.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
const char* const kFallbackFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// One line of text is never drawn larger than this, whatever a font's metrics say.
constexpr float kMaxTextSide = 4096;

// Decodes UTF-8; bad bytes become '?'.
std::vector<int> codepoints(const std::string& s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length. For C3 A9, C3 >> 5 is 6, so n = 2; C3 & 1F is
        // 3, and 3 << 6 | 29 gives E9.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A stray byte, or a sequence cut off by the end of the text, costs one byte, and decoding
        // resumes at the next.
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

// Pen positions of each glyph of a line, in pixels from its left edge.
struct Run {
    std::vector<int> glyphs;
    std::vector<float> x;
    float width = 0;
};

Run layout(const FontFace& f, float scale, const std::string& text) {
    Run run;
    for (int cp : codepoints(text)) run.glyphs.push_back(f.glyph(cp));
    float x = 0;
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
        run.x.push_back(x);
        x += f.advance(run.glyphs[i]) * scale;
        // With advances 500 and 600, kerning -50 and scale 0.02, the second glyph starts at 10 - 1
        // = 9 and the width is 9 + 12 = 21.
        if (i + 1 < run.glyphs.size()) x += scale * f.kerning(run.glyphs[i], run.glyphs[i + 1]);
    }
    run.width = x;
    return run;
}

float textHeight(const FontFace& f, float scale) {
    return std::ceil((f.ascent() - f.descent()) * scale);
}

} // namespace

FontCache::FontCache(Assets& assets) : assets_(assets) {}
FontCache::~FontCache() = default;

std::unique_ptr<FontFace> FontCache::load(const std::string& path, std::string& why) {
    std::vector<std::uint8_t> bytes;
    const FileRead r = readPlainFile(path, FontTables::kMaxFileBytes, bytes);
    if (!r.ok()) {
        why = r.why();
        return nullptr;
    }
    return FontFace::load(std::move(bytes), why);
}

FontFace* FontCache::face(const std::string& font) {
    // No name: the engine's own text (captions) in the fallback face, nothing to report.
    auto it = font.empty() ? faces_.end() : faces_.find(font);
    if (it != faces_.end() && it->second) return it->second.get();
    if (it == faces_.end() && !font.empty()) {
        const std::string fallback = "drawing its text with DejaVu Sans";
        std::unique_ptr<FontFace> f;
        std::vector<std::uint8_t> bytes;
        if (assets_.read(font, "font", FontTables::kMaxFileBytes, bytes, fallback)) {
            std::string why;
            f = FontFace::load(std::move(bytes), why);
            if (!f) assets_.reportProblem(font, "unreadable font", why + "; " + fallback);
        }
        FontFace* raw = f.get();
        // A null face is stored too, so a font that failed is not read or reported again.
        faces_[font] = std::move(f);
        if (raw) return raw;
    }
    if (!fallbackTried_) {
        // Set before trying, so missing fallback files are looked for once.
        fallbackTried_ = true;
        std::string why;
        for (const char* p : kFallbackFonts)
            if ((fallback_ = load(p, why))) break;
    }
    return fallback_.get();
}

Size FontCache::measure(const std::string& font, float px, const std::string& text) {
    FontFace* f = face(font);
    // Written as a negation so that a NaN size is turned away as well.
    if (!f || !(px > 0)) return {};
    const float scale = f->scaleFor(std::min(px, kMaxTextSide));
    const Run run = layout(*f, scale, text);
    return {std::clamp(std::ceil(run.width), 0.f, kMaxTextSide),
            std::min(textHeight(*f, scale), kMaxTextSide)};
}

Bitmap FontCache::render(const std::string& font, float px, const std::string& text) {
    Bitmap bmp;
    Size s = measure(font, px, text);
    FontFace* f = face(font);
    if (!f || s.width <= 0 || s.height <= 0) return bmp;
    bmp.width = static_cast<int>(s.width);
    bmp.height = static_cast<int>(s.height);
    std::vector<std::uint8_t> cover(static_cast<std::size_t>(bmp.width) * bmp.height, 0);
    const float scale = f->scaleFor(std::min(px, kMaxTextSide));
    const int baseline = static_cast<int>(std::lround(f->ascent() * scale));
    const Run run = layout(*f, scale, text);
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
        // The width was clamped to kMaxTextSide, so a longer line is cut at the right edge.
        if (run.x[i] >= bmp.width) break;
        f->draw(run.glyphs[i], scale, run.x[i], baseline, cover, bmp.width, bmp.height);
    }
    bmp.rgba.resize(cover.size() * 4);
    for (std::size_t i = 0; i < cover.size(); ++i) {
        // White even where nothing is drawn: with straight alpha, a dark colour in clear pixels
        // could show at the edges when the picture is scaled.
        bmp.rgba[i * 4 + 0] = bmp.rgba[i * 4 + 1] = bmp.rgba[i * 4 + 2] = 255;
        bmp.rgba[i * 4 + 3] = cover[i];
    }
    return bmp;
}

} // namespace eng
