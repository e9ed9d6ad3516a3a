#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// One TrueType or OpenType font, checked (FontTables) before stb_truetype reads it,
// with the few questions labels ask: glyphs, advances, kerning and coverage bitmaps.
class FontFace {
  public:
    // Null with `why` set when the bytes are not a font whose tables fit.
    static std::unique_ptr<FontFace> load(std::vector<std::uint8_t> bytes, std::string& why);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Font units to pixels for a line `pixelHeight` tall (ascent to descent).
    float scaleFor(float pixelHeight) const;
    int ascent() const { return ascent_; }
    int glyphCount() const { return numGlyphs_; }
    int descent() const { return descent_; }
    // The glyph for a Unicode code point; 0 (the font's "missing" glyph) when it has none.
    int glyph(int codepoint) const;
    int advance(int glyph) const;
    int kerning(int left, int right) const;
    // Adds the glyph's coverage, its origin at (x, baseline) pixels, into `cover` (w x h,
    // row 0 at the top), keeping the larger value; only the part inside is drawn.
    void draw(int glyph, float scale, float x, int baseline, std::vector<std::uint8_t>& cover, int w,
              int h) const;

  private:
    struct Info;
    FontFace();

    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<Info> info_;
    int numGlyphs_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
};

} // namespace eng
