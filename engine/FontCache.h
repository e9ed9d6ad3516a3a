#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Assets;

// TrueType and OpenType fonts by file name, measured and drawn in software so every
// backend shows the same text. A missing or unreadable font falls back to DejaVu Sans,
// and so does an empty name (the engine's own text), without a report.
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
    struct Face;
    Face* face(const std::string& font);
    std::unique_ptr<Face> load(const std::string& path);

    Assets& assets_;
    std::map<std::string, std::unique_ptr<Face>> faces_;
    std::unique_ptr<Face> fallback_;
    bool fallbackTried_ = false;
};

} // namespace eng
