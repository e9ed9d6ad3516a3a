#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Assets;
class FontFace;

// TrueType and OpenType fonts by file name, measured and drawn in software so every
// backend shows the same text. A missing font, or one whose tables do not fit in the
// file, is reported once and falls back to DejaVu Sans; so does an empty name (the
// engine's own text, such as captions), without a report.
class FontCache {
  public:
    explicit FontCache(Assets& assets);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The size of the text's box at `pixelHeight` points: width of the run, line height.
    Size measure(const std::string& font, float pixelHeight, const std::string& text);
    // White text with alpha coverage (tinted by the label's colour when drawn).
    Bitmap render(const std::string& font, float pixelHeight, const std::string& text);

  private:
    FontFace* face(const std::string& font);
    static std::unique_ptr<FontFace> load(const std::string& path, std::string& why);

    Assets& assets_;
    std::map<std::string, std::unique_ptr<FontFace>> faces_;
    std::unique_ptr<FontFace> fallback_;
    bool fallbackTried_ = false;
};

} // namespace eng
