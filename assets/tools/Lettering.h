// Words on pictures: a TrueType face from Debian drawn through stb_truetype, fitted to a
// box, outlined so it reads on any colour.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

#include "stb_truetype.h"

namespace art {

// The words on the pictures: friendly and rounded (Debian's fonts-comic-neue).
constexpr const char* kWordsFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";

class LabelFont {
  public:
    bool load(const char* path);
    // Width in pixels of a line at a pixel height.
    float width(const std::string& s, float px) const;
    // Adds the coverage of one line into mask (mw x mh), baseline at (x, baseline).
    void render(const std::string& s, float px, float x, float baseline, std::vector<float>& mask, int mw,
                int mh) const;
    float ascentAt(float px) const;
    float descentAt(float px) const;

  private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
    int ascent_ = 0, descent_ = 0, gap_ = 0;
};

struct TextStyle {
    Rgb fill{1, 1, 1};
    Rgb outline{0, 0, 0};
    float outlineScale = 1; // of the usual ring (px / 9)
    bool shadow = true;     // a soft drop shadow under the outline
};

// Writes text as large as fits the box (up to maxPx): "|" breaks lines, and spaces may
// break them too when that lets the words grow. Returns the pixel height used (0: the
// box was too small to write anything).
float drawText(Canvas& cv, const LabelFont& font, const std::string& text, BoxF box, float maxPx,
               const TextStyle& style);

} // namespace art
