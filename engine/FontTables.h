#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace eng {

// Where the tables of a TrueType or OpenType font lie, once checked. The text renderer
// (stb_truetype) trusts every offset it finds, so before it sees a font this reads the
// table directory and every table the renderer reads, and follows what they point at:
// the character map, metrics, kerning pairs and glyph outlines must all lie inside their
// tables, and the tables inside the file. A font that fails is broken as a whole.
// Offsets are from the start of the file; 0 is a table the font does not have.
struct FontTables {
    std::uint32_t cmap = 0;
    std::uint32_t encoding = 0; // the character map's subtable the renderer uses
    std::uint32_t head = 0;
    std::uint32_t hhea = 0;
    std::uint32_t hmtx = 0;
    std::uint32_t loca = 0;
    std::uint32_t glyf = 0;
    std::uint32_t kern = 0; // only when the renderer would read it (no GPOS)
    std::uint32_t gpos = 0;
    std::uint32_t cff = 0; // PostScript outlines (OpenType .otf)
    std::uint32_t cffLength = 0;
    int numGlyphs = 0;
    int indexToLocFormat = 0;

    // The largest file taken as a font at all.
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    // Checks `font`; on failure `why` says what does not fit, in a few words.
    static bool read(std::span<const std::uint8_t> font, FontTables& out, std::string& why);
};

} // namespace eng
