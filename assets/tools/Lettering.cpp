/*
 * Loads a TrueType font through stb_truetype and draws short outlined labels fitted to a box on a
 * canvas. A font has to be loaded before anything is measured or drawn, since the other methods
 * scale by the font info that loading fills in. Drawing first tries the possible line breaks and
 * keeps the one that allows clearly larger letters. The chosen lines are then rendered into a
 * coverage mask, the mask is grown into an outline, and shadow, outline and fill are blended from
 * the two.
 */
#include "Lettering.h"

#include <fstream>
#include <iterator>

namespace art {

// stb_truetype keeps a pointer into data_ instead of copying it, so the bytes must stay in place
// as long as info_ is used. The metrics read here are in unscaled font units.
bool LabelFont::load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) return false;
    stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &gap_);
    return true;
}

// Each byte counts as one codepoint, and the unsigned cast keeps bytes above 127 from turning
// negative. Advances and kerning must match those in render, or centred lines drift.
float LabelFont::width(const std::string& s, float px) const {
    const float scale = stbtt_ScaleForPixelHeight(&info_, px);
    float w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info_, static_cast<unsigned char>(s[i]), &adv, &lsb);
        w += adv * scale;
        if (i + 1 < s.size())
            w += stbtt_GetCodepointKernAdvance(&info_, static_cast<unsigned char>(s[i]),
                                               static_cast<unsigned char>(s[i + 1])) *
                 scale;
    }
    return w;
}

void LabelFont::render(const std::string& s, float px, float x, float baseline, std::vector<float>& mask,
                       int mw, int mh) const {
    const float scale = stbtt_ScaleForPixelHeight(&info_, px);
    std::vector<unsigned char> glyph;
    for (size_t i = 0; i < s.size(); ++i) {
        const int cp = static_cast<unsigned char>(s[i]);
        const float fx = std::floor(x);
        int x0, y0, x1, y1;
        // The fraction of x goes into the rasteriser and the whole part into ox, so letter spacing
        // is not rounded to whole pixels.
        stbtt_GetCodepointBitmapBoxSubpixel(&info_, cp, scale, scale, x - fx, 0, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            glyph.assign(static_cast<size_t>(gw) * gh, 0);
            stbtt_MakeCodepointBitmapSubpixel(&info_, glyph.data(), gw, gh, gw, scale, scale, x - fx, 0, cp);
            const int ox = static_cast<int>(fx) + x0, oy = static_cast<int>(std::lround(baseline)) + y0;
            for (int gy = 0; gy < gh; ++gy)
                for (int gx = 0; gx < gw; ++gx) {
                    const int mx = ox + gx, my = oy + gy;
                    if (mx < 0 || my < 0 || mx >= mw || my >= mh) continue;
                    float& m = mask[static_cast<size_t>(my) * mw + mx];
                    // Taking the maximum keeps coverage within 0 to 1 where kerned glyph boxes
                    // overlap, and stops an empty corner erasing its neighbour.
                    m = std::max(m, glyph[static_cast<size_t>(gy) * gw + gx] / 255.f);
                }
        }
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info_, cp, &adv, &lsb);
        x += adv * scale;
        if (i + 1 < s.size())
            x += stbtt_GetCodepointKernAdvance(&info_, cp, static_cast<unsigned char>(s[i + 1])) * scale;
    }
}

float LabelFont::ascentAt(float px) const {
    return ascent_ * stbtt_ScaleForPixelHeight(&info_, px);
}
float LabelFont::descentAt(float px) const {
    return -descent_ * stbtt_ScaleForPixelHeight(&info_, px);
}

namespace {

constexpr float kLineHeight = 1.02f;
constexpr float kMinPx = 8.f;

// Empty pieces are kept: "a||b" gives "a", "" and "b".
std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = s.find(by, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// The ways to set the text: its own lines, and each line broken once more at a space.
std::vector<std::vector<std::string>> lineChoices(const std::string& text) {
    const std::vector<std::string> lines = split(text, '|');
    std::vector<std::vector<std::string>> out{lines};
    // Text with its own '|' breaks keeps them. Otherwise "big red bow" also offers "big" over "red
    // bow" and "big red" over "bow".
    if (lines.size() == 1) {
        const std::string& s = lines[0];
        for (size_t i = 1; i + 1 < s.size(); ++i)
            if (s[i] == ' ') out.push_back({s.substr(0, i), s.substr(i + 1)});
    }
    return out;
}

} // namespace

// Returns the letter size used, or 0 when nothing was drawn.
float drawText(Canvas& cv, const LabelFont& font, const std::string& text, BoxF box, float maxPx,
               const TextStyle& style) {
    if (box.w < 4 || box.h < 4 || text.empty()) return 0;
    std::vector<std::string> best;
    float bestPx = 0;
    for (const auto& lines : lineChoices(text)) {
        float widest = 0;
        // Width grows linearly with size, so this is the width per pixel of letter size.
        for (const auto& l : lines) widest = std::max(widest, font.width(l, 100.f) / 100.f);
        const float px =
            std::min({maxPx, box.h / (lines.size() * kLineHeight), box.w / std::max(widest, 0.01f)});
        if (px > bestPx * 1.12f) bestPx = px, best = lines;
    }
    if (bestPx < kMinPx) return 0;
    const float ring = std::max(1.f, bestPx / 9.f * style.outlineScale);
    const float drop = style.shadow ? std::max(1.f, bestPx / 14.f) : 0.f;
    // The margin leaves room for outline and shadow outside the box.
    const int pad = static_cast<int>(std::ceil(ring + drop)) + 2;
    const int ox = static_cast<int>(std::floor(box.x)) - pad, oy = static_cast<int>(std::floor(box.y)) - pad;
    const int mw = static_cast<int>(std::ceil(box.w)) + 2 * pad,
              mh = static_cast<int>(std::ceil(box.h)) + 2 * pad;
    std::vector<float> mask(static_cast<size_t>(mw) * mh, 0.f);
    // Lines centred on the box, the caps' middle on its middle.
    const float ink = font.ascentAt(bestPx) * 0.78f;
    // Height from the first line's cap tops to the last baseline.
    const float total = (best.size() - 1) * bestPx * kLineHeight + ink;
    float baseline = box.cy() - total / 2 + ink;
    for (const auto& l : best) {
        const float w = font.width(l, bestPx);
        font.render(l, bestPx, box.cx() - w / 2 - ox, baseline - oy, mask, mw, mh);
        baseline += bestPx * kLineHeight;
    }
    // The outline is the text grown by a disc; the shadow is the outline moved down.
    std::vector<float> grown(mask.size(), 0.f);
    const int ri = static_cast<int>(std::ceil(ring));
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
            float m = 0;
            // Full coverage cannot be exceeded, so the search stops early.
            for (int dy = -ri; dy <= ri && m < 1; ++dy)
                for (int dx = -ri; dx <= ri; ++dx) {
                    if (dx * dx + dy * dy > ring * ring + 0.5f) continue;
                    const int sx = x + dx, sy = y + dy;
                    if (sx >= 0 && sy >= 0 && sx < mw && sy < mh)
                        m = std::max(m, mask[static_cast<size_t>(sy) * mw + sx]);
                }
            grown[static_cast<size_t>(y) * mw + x] = m;
        }
    const int di = static_cast<int>(std::lround(drop));
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
            const size_t i = static_cast<size_t>(y) * mw + x;
            // The shadow reads the outline di rows higher; y >= di keeps that index inside the
            // mask. Shadow, outline and fill must be blended in this order, each covering the
            // last.
            if (di > 0 && y >= di)
                cv.blend(ox + x, oy + y, darker(style.outline, 0.4f),
                         0.35f * grown[i - static_cast<size_t>(di) * mw]);
            cv.blend(ox + x, oy + y, style.outline, grown[i]);
            cv.blend(ox + x, oy + y, style.fill, mask[i]);
        }
    return bestPx;
}

} // namespace art
