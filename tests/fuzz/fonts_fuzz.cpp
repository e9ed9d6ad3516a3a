// Font loading: the table checks, then what a label asks of a font that passed them.

#include "engine/FontFace.h"

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    auto face = eng::FontFace::load(std::vector<std::uint8_t>(data, data + size), why);
    if (!face) return 0;
    // The game's own characters, then code points and glyphs the input picks.
    std::vector<int> glyphs;
    for (int cp : std::initializer_list<int>{'0', '1', '7', '9', ' ', 'C', 'o', 'i', 'n', 's', '+', '?', 0xE9,
                                             0x20AC, 0x1F600})
        glyphs.push_back(face->glyph(cp));
    for (std::size_t i = 0; i + 3 < std::min<std::size_t>(size, 64); i += 4) {
        glyphs.push_back(face->glyph(data[i] << 8 | data[i + 1]));
        glyphs.push_back((data[i + 2] << 8 | data[i + 3]) % face->glyphCount());
    }
    constexpr int kW = 160, kH = 48;
    std::vector<std::uint8_t> cover(kW * kH);
    for (float px : {32.f, 9.f}) {
        const float scale = face->scaleFor(px);
        const int baseline = static_cast<int>(face->ascent() * scale);
        float x = 0;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (i > 0) x += scale * face->kerning(glyphs[i - 1], glyphs[i]);
            face->draw(glyphs[i], scale, x, baseline, cover, kW, kH);
            x = std::clamp(x + face->advance(glyphs[i]) * scale, -64.f, 64.f);
        }
    }
    return 0;
}
