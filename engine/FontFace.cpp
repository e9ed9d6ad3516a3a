#include "engine/FontFace.h"

#include "engine/FontTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// stb_truetype's own consistency checks mark a font as malformed instead of aborting:
// every buffer it reads through is bounded, so a failed check means bad data, not a bug.
thread_local bool fontMalformed = false;
void noteMalformed() {
    fontMalformed = true;
}
} // namespace

// Compiled here, not taken from the shared library, so its buffers are the bounded ones
// set up below and the sanitizers and the fuzzer see inside it.
#define STBTT_STATIC
#define STBTT_assert(x) ((x) ? (void)0 : noteMalformed())
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {
namespace {

// A glyph whose outline spans more pixels than this is a broken font's, not text.
constexpr float kMaxGlyphPixels = 8192;
constexpr int kMaxGlyphVertices = 1 << 17;

// A CFF INDEX at the buffer's cursor: offsets start at 1, never go back and end inside
// the buffer. stb_truetype computes with them in int without looking.
bool indexFits(const stbtt__buf& b) {
    const std::int64_t at = b.cursor, size = b.size;
    if (at < 0 || size - at < 2) return false;
    const int count = b.data[at] << 8 | b.data[at + 1];
    if (count == 0) return true;
    if (size - at < 3) return false;
    const int offsize = b.data[at + 2];
    if (offsize < 1 || offsize > 4) return false;
    const std::int64_t offsets = at + 3, data = offsets + std::int64_t(count + 1) * offsize;
    if (data > size) return false;
    std::uint32_t last = 1;
    for (int i = 0; i <= count; ++i) {
        std::uint32_t v = 0;
        for (int k = 0; k < offsize; ++k) v = v << 8 | b.data[offsets + std::int64_t(i) * offsize + k];
        if ((i == 0 && v != 1) || v < last) return false;
        last = v;
    }
    return data + last - 1 <= size;
}

// Reads the INDEX at `at` of `b` into `out` once it is known to fit.
bool index(stbtt__buf& b, std::int64_t at, stbtt__buf& out) {
    if (at < 0 || at >= b.size) return false;
    stbtt__buf_seek(&b, static_cast<int>(at));
    if (!indexFits(b)) return false;
    out = stbtt__cff_get_index(&b);
    return true;
}

// A font dictionary's private subroutines, found the way stb_truetype finds them.
bool privateSubrs(stbtt__buf cff, stbtt__buf dict, stbtt__buf& out) {
    out = stbtt__new_buf(nullptr, 0);
    stbtt_uint32 where[2] = {0, 0}, offset = 0;
    stbtt__dict_get_ints(&dict, 18, 2, where);
    if (!where[1] || !where[0]) return true;
    if (where[1] > std::uint32_t(cff.size) || where[0] > std::uint32_t(cff.size) - where[1]) return false;
    stbtt__buf dictionary = stbtt__buf_range(&cff, static_cast<int>(where[1]), static_cast<int>(where[0]));
    stbtt__dict_get_ints(&dictionary, 19, 1, &offset);
    return !offset || index(cff, std::int64_t(where[1]) + offset, out);
}

// Every font dictionary a glyph can select must exist.
bool selectorsFit(stbtt__buf select, int dictionaries, int numGlyphs) {
    stbtt__buf_seek(&select, 0);
    const int format = stbtt__buf_get8(&select);
    if (format == 0) {
        for (int g = 0; g < numGlyphs; ++g)
            if (stbtt__buf_get8(&select) >= dictionaries) return false;
    } else if (format == 3) {
        const int ranges = stbtt__buf_get16(&select);
        stbtt__buf_get16(&select);
        for (int i = 0; i < ranges; ++i) {
            if (stbtt__buf_get8(&select) >= dictionaries) return false;
            stbtt__buf_get16(&select);
        }
    }
    return true;
}

// PostScript outlines: what stb_truetype's own set-up reads, through a buffer the size
// of the table (its set-up allows 512 MiB past the table's start), each INDEX checked
// before it is used.
bool setUpCff(stbtt_fontinfo& info, std::uint8_t* table, std::uint32_t length, int numGlyphs,
              std::string& why) {
    fontMalformed = false;
    why = "its 'CFF ' table points outside itself";
    info.cff = stbtt__new_buf(table, length);
    info.fontdicts = stbtt__new_buf(nullptr, 0);
    info.fdselect = stbtt__new_buf(nullptr, 0);
    stbtt__buf b = info.cff, names, topIndex, strings;
    if (length < 4 || !index(b, table[2], names) || !index(b, b.cursor, topIndex) ||
        stbtt__cff_index_count(&topIndex) < 1 || !index(b, b.cursor, strings) ||
        !index(b, b.cursor, info.gsubrs))
        return false;
    stbtt__buf top = stbtt__cff_index_get(topIndex, 0);
    stbtt_uint32 charstrings = 0, type = 2, fdArray = 0, fdSelect = 0;
    stbtt__dict_get_ints(&top, 17, 1, &charstrings);
    stbtt__dict_get_ints(&top, 0x100 | 6, 1, &type);
    stbtt__dict_get_ints(&top, 0x100 | 36, 1, &fdArray);
    stbtt__dict_get_ints(&top, 0x100 | 37, 1, &fdSelect);
    if (type != 2 || charstrings == 0 || (fdArray && !fdSelect)) {
        why = "its 'CFF ' outlines are of a kind that is not read";
        return false;
    }
    if (!privateSubrs(info.cff, top, info.subrs)) return false;
    if (fdArray) {
        if (!index(b, fdArray, info.fontdicts) || fdSelect >= length) return false;
        info.fdselect = stbtt__buf_range(&b, static_cast<int>(fdSelect), static_cast<int>(length - fdSelect));
        const int dictionaries = stbtt__cff_index_count(&info.fontdicts);
        stbtt__buf subrs;
        for (int i = 0; i < dictionaries; ++i)
            if (!privateSubrs(info.cff, stbtt__cff_index_get(info.fontdicts, i), subrs)) return false;
        if (!selectorsFit(info.fdselect, dictionaries, numGlyphs)) return false;
    }
    if (!index(b, charstrings, info.charstrings) || stbtt__cff_index_count(&info.charstrings) < numGlyphs)
        return false;
    return !fontMalformed;
}

} // namespace

struct FontFace::Info {
    stbtt_fontinfo font{};
};

FontFace::FontFace() : info_(std::make_unique<Info>()) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::load(std::vector<std::uint8_t> bytes, std::string& why) {
    FontTables t;
    if (!FontTables::read(bytes, t, why)) return nullptr;
    std::unique_ptr<FontFace> face(new FontFace());
    face->bytes_ = std::move(bytes);
    stbtt_fontinfo& f = face->info_->font;
    std::uint8_t* data = face->bytes_.data();
    // What stb_truetype's set-up finds, from the checked tables.
    f.data = data;
    f.fontstart = 0;
    f.numGlyphs = t.numGlyphs;
    f.loca = static_cast<int>(t.loca);
    f.head = static_cast<int>(t.head);
    f.glyf = static_cast<int>(t.glyf);
    f.hhea = static_cast<int>(t.hhea);
    f.hmtx = static_cast<int>(t.hmtx);
    f.kern = static_cast<int>(t.kern);
    f.gpos = static_cast<int>(t.gpos);
    f.svg = 0;
    f.index_map = static_cast<int>(t.encoding);
    f.indexToLocFormat = t.indexToLocFormat;
    f.cff = stbtt__new_buf(nullptr, 0);
    if (t.cff && !setUpCff(f, data + t.cff, t.cffLength, t.numGlyphs, why)) return nullptr;
    face->numGlyphs_ = t.numGlyphs;
    int gap = 0;
    stbtt_GetFontVMetrics(&f, &face->ascent_, &face->descent_, &gap);
    return face;
}

float FontFace::scaleFor(float pixelHeight) const {
    return pixelHeight / static_cast<float>(ascent_ - descent_);
}

int FontFace::glyph(int codepoint) const {
    int g = stbtt_FindGlyphIndex(&info_->font, codepoint);
    return g > 0 && g < numGlyphs_ ? g : 0;
}

int FontFace::advance(int glyph) const {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &adv, &lsb);
    return adv;
}

int FontFace::kerning(int left, int right) const {
    return stbtt_GetGlyphKernAdvance(&info_->font, left, right);
}

void FontFace::draw(int glyph, float scale, float x, int baseline, std::vector<std::uint8_t>& cover, int w,
                    int h) const {
    stbtt_vertex* v = nullptr;
    const int n = stbtt_GetGlyphShape(&info_->font, glyph, &v);
    std::unique_ptr<stbtt_vertex, void (*)(void*)> owned(v, std::free);
    if (n <= 0 || !v || n > kMaxGlyphVertices) return;
    // The outline's real extent: a glyph's stored box may say anything.
    int x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    auto take = [&](int px, int py) {
        x0 = std::min(x0, px), x1 = std::max(x1, px);
        y0 = std::min(y0, py), y1 = std::max(y1, py);
    };
    for (int i = 0; i < n; ++i) {
        take(v[i].x, v[i].y);
        if (v[i].type == STBTT_vcurve || v[i].type == STBTT_vcubic) take(v[i].cx, v[i].cy);
        if (v[i].type == STBTT_vcubic) take(v[i].cx1, v[i].cy1);
    }
    if (!(scale > 0) || (x1 - x0) * scale > kMaxGlyphPixels || (y1 - y0) * scale > kMaxGlyphPixels) return;
    const int ox = static_cast<int>(std::floor(x));
    // The glyph's pixels relative to its origin (y down), clipped to the bitmap.
    const int gx0 = static_cast<int>(std::floor(x0 * scale)), gx1 = static_cast<int>(std::ceil(x1 * scale));
    const int gy0 = static_cast<int>(std::floor(-y1 * scale)), gy1 = static_cast<int>(std::ceil(-y0 * scale));
    const int cx0 = std::max(ox + gx0, 0), cx1 = std::min(ox + gx1, w);
    const int cy0 = std::max(baseline + gy0, 0), cy1 = std::min(baseline + gy1, h);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    const int rw = cx1 - cx0, rh = cy1 - cy0;
    std::vector<std::uint8_t> part(static_cast<std::size_t>(rw) * rh, 0);
    stbtt__bitmap out{rw, rh, rw, part.data()};
    stbtt_Rasterize(&out, 0.35f, v, n, scale, scale, 0, 0, cx0 - ox, cy0 - baseline, 1, nullptr);
    for (int yy = 0; yy < rh; ++yy)
        for (int xx = 0; xx < rw; ++xx) {
            std::uint8_t& c = cover[static_cast<std::size_t>(cy0 + yy) * w + cx0 + xx];
            c = std::max(c, part[static_cast<std::size_t>(yy) * rw + xx]);
        }
}

} // namespace eng
