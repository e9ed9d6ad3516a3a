/*
 * Walks the tables of a font held in memory and refuses it when an offset, count or length it
 * follows leaves its table. FontTables::read limits the file size, then runs a Checker that tests
 * the directory, metrics, character map, kerning and outlines in turn and stops at the first
 * failure, with the reason in `why`. The order matters: table lookup relies on a checked
 * directory, and the outline step needs the glyph count and index format stored by the metrics
 * step. Per-glyph results are kept by index, so a shared component is walked once. The caller's
 * tables are written only on success.
 */
#include "engine/FontTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace eng {
namespace {

// Past this many outline points one glyph costs the rasteriser more than a whole label
// should, and a composite that expands to more component records than this is a trap.
constexpr std::uint64_t kMaxGlyphPoints = 1u << 17;
constexpr int kMaxComponentRecords = 4096;
// Applied to the recursion depth, which bounds the stack, and again to the stored height, because
// a part that was walked earlier returns without descending.
constexpr int kMaxComponentDepth = 8;
// A composite's transformed points must still fit the renderer's 16-bit coordinates.
constexpr double kMaxCoordinate = 32000;

// Bounds-checked big-endian reads over the whole file; every check names the end it
// must not pass, so a pointer that leaves its table fails even inside the file.
class Bytes {
  public:
    explicit Bytes(std::span<const std::uint8_t> d) : d_(d) {}
    std::uint64_t size() const { return d_.size(); }
    // Compares with `end - at` instead of computing `at + len`, so huge values cannot wrap; `at <=
    // end` must come first to keep the subtraction from wrapping. With at 90, len 20 and end 100,
    // 20 exceeds the 10 bytes left and the answer is false.
    bool fits(std::uint64_t at, std::uint64_t len, std::uint64_t end) const {
        return end <= d_.size() && at <= end && len <= end - at;
    }
    // The readers below do no checking of their own: a successful fits() over the same bytes has
    // to come first.
    std::uint8_t u8(std::uint64_t at) const { return d_[at]; }
    std::uint16_t u16(std::uint64_t at) const { return static_cast<std::uint16_t>(d_[at] << 8 | d_[at + 1]); }
    std::int16_t s16(std::uint64_t at) const { return static_cast<std::int16_t>(u16(at)); }
    // Each high byte is widened to unsigned before shifting, since a plain byte promotes to int
    // and a shift by 24 could reach the sign bit.
    std::uint32_t u32(std::uint64_t at) const {
        return std::uint32_t(d_[at]) << 24 | std::uint32_t(d_[at + 1]) << 16 |
               std::uint32_t(d_[at + 2]) << 8 | d_[at + 3];
    }
    bool tag(std::uint64_t at, const char* t) const { return std::memcmp(d_.data() + at, t, 4) == 0; }

  private:
    // A view, not a copy, so the font's bytes must outlive the checker.
    std::span<const std::uint8_t> d_;
};

struct Table {
    std::uint32_t at = 0;
    std::uint32_t length = 0;
    // Widened before adding: two 32-bit values can sum past 32 bits, and a wrapped end would look
    // smaller than it is.
    std::uint64_t end() const { return std::uint64_t(at) + length; }
};

// Holds references to the caller's result and message, so it must not outlive them. Most steps set
// the message themselves through fail(); find, coverage, classDef and glyphRange return a bare
// false and leave the wording to their callers.
class Checker {
  public:
    Checker(Bytes b, FontTables& out, std::string& why) : b_(b), out_(out), why_(why) {}
    bool run();

  private:
    bool fail(const std::string& why) {
        why_ = why;
        return false;
    }
    bool directory();
    bool find(const char* tag, Table& t) const;
    bool metrics();
    bool characterMap();
    bool encodingSubtable(std::uint64_t at, std::uint64_t end);
    bool kerning();
    bool positioning(const Table& gpos);
    bool coverage(std::uint64_t at, std::uint64_t end, long& maxIndex);
    bool classDef(std::uint64_t at, std::uint64_t end);
    bool outlines();
    bool glyph(int index, int depth);
    bool simpleGlyph(int index, std::uint64_t g, std::uint64_t end, int contours);
    bool compositeGlyph(int index, std::uint64_t g, std::uint64_t end, int depth);
    bool glyphRange(int index, std::uint64_t& g, std::uint64_t& end) const;

    // What checking a glyph found, so each is walked once however often it is used.
    struct GlyphFacts {
        // Walking marks a glyph on the current chain of components; meeting it again there means a
        // cycle, while meeting a Done one is ordinary reuse.
        enum State : std::uint8_t { Unseen, Walking, Done } state = Unseen;
        double reach = 0;         // largest |coordinate| of its points
        std::uint64_t points = 0; // vertices the renderer makes of it
        int records = 0;          // component records it expands to
        int height = 0;           // levels of components below it
    };

    Bytes b_;
    FontTables& out_;
    std::string& why_;
    std::uint32_t numTables_ = 0;
    Table head_, hhea_, hmtx_, maxp_, cmap_, loca_, glyf_;
    // One entry per glyph, sized in outlines() before the first walk and not resized during it, so
    // references into it stay valid across the recursion.
    std::vector<GlyphFacts> facts_;
};

bool Checker::run() {
    if (!directory()) return false;
    Table required[5];
    const char* tags[5] = {"cmap", "head", "hhea", "hmtx", "maxp"};
    for (int i = 0; i < 5; ++i)
        if (!find(tags[i], required[i])) return fail(std::string("no '") + tags[i] + "' table");
    // These indices follow the order of `tags` above; the two lists have to change together.
    cmap_ = required[0], head_ = required[1], hhea_ = required[2], hmtx_ = required[3], maxp_ = required[4];
    out_.cmap = cmap_.at, out_.head = head_.at, out_.hhea = hhea_.at, out_.hmtx = hmtx_.at;
    return metrics() && characterMap() && kerning() && outlines();
}

// Every record is checked here, including tables nobody asks for, so later code can take a found
// table's whole range as lying inside the file.
bool Checker::directory() {
    if (b_.size() < 12) return fail("shorter than a font's header");
    const std::uint32_t version = b_.u32(0);
    if (version != 0x00010000 && !b_.tag(0, "true") && !b_.tag(0, "OTTO"))
        return fail("not a TrueType or OpenType font");
    numTables_ = b_.u16(4);
    // Records of 16 bytes follow a 12-byte header: a font with 10 tables needs at least 172 bytes.
    if (!b_.fits(12, 16ull * numTables_, b_.size()))
        return fail("its table directory runs past the end of the file");
    for (std::uint32_t i = 0; i < numTables_; ++i) {
        const std::uint64_t rec = 12 + 16ull * i;
        const std::uint32_t at = b_.u32(rec + 8), length = b_.u32(rec + 12);
        if (!b_.fits(at, length, b_.size())) {
            std::string tag;
            for (int k = 0; k < 4; ++k) {
                const char c = static_cast<char>(b_.u8(rec + k));
                // Tag bytes come straight from the file, so unprintable ones become '?' to keep
                // the message readable.
                tag += (c >= 32 && c < 127) ? c : '?';
            }
            return fail("table '" + tag + "' ends at byte " + std::to_string(std::uint64_t(at) + length) +
                        " of " + std::to_string(b_.size()));
        }
    }
    return true;
}

// The first record with the tag, as the renderer looks it up.
bool Checker::find(const char* tag, Table& t) const {
    for (std::uint32_t i = 0; i < numTables_; ++i) {
        const std::uint64_t rec = 12 + 16ull * i;
        if (b_.tag(rec, tag)) {
            t = {b_.u32(rec + 8), b_.u32(rec + 12)};
            return t.at != 0; // the renderer takes offset 0 for "no such table"
        }
    }
    return false;
}

bool Checker::metrics() {
    if (head_.length < 54) return fail("its 'head' table is cut short");
    if (hhea_.length < 36) return fail("its 'hhea' table is cut short");
    if (maxp_.length < 6) return fail("its 'maxp' table is cut short");
    // A 16-bit count, so glyph indices stay below 65535 and fit the 16-bit part numbers in
    // composite glyphs.
    out_.numGlyphs = b_.u16(maxp_.at + 4);
    if (out_.numGlyphs < 1) return fail("it has no glyphs");
    const int ascent = b_.s16(hhea_.at + 4), descent = b_.s16(hhea_.at + 6);
    // The pixel scale is a line height divided by this difference, so zero or less would give no
    // usable scale.
    if (ascent - descent <= 0) return fail("its ascent is not above its descent");
    const std::uint64_t longMetrics = b_.u16(hhea_.at + 34);
    if (longMetrics < 1) return fail("it has no horizontal metrics");
    // Glyphs past the long metrics have only a 2-byte bearing. With 100 glyphs and 40 long metrics
    // the table needs 4 * 40 + 2 * 60 = 280 bytes. More long metrics than glyphs gives 0 here
    // instead of a wrapped subtraction.
    const std::uint64_t shortMetrics = out_.numGlyphs > int(longMetrics) ? out_.numGlyphs - longMetrics : 0;
    if (4 * longMetrics + 2 * shortMetrics > hmtx_.length) return fail("its 'hmtx' table is cut short");
    // Stored without judging it; outlines() rejects unknown values, and only for 'glyf' fonts.
    out_.indexToLocFormat = b_.s16(head_.at + 50);
    return true;
}

bool Checker::characterMap() {
    const std::uint64_t end = cmap_.end();
    if (!b_.fits(cmap_.at, 4, end)) return fail("its 'cmap' table is cut short");
    const std::uint64_t count = b_.u16(cmap_.at + 2);
    if (!b_.fits(cmap_.at + 4, 8 * count, end)) return fail("its 'cmap' records run past the table");
    // The renderer takes the last Unicode or Windows-Unicode subtable.
    std::uint64_t chosen = 0;
    // No break on a match, so the last one wins; the earlier matches must still point inside the
    // table.
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t rec = cmap_.at + 4 + 8 * i;
        const std::uint16_t platform = b_.u16(rec), encoding = b_.u16(rec + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            chosen = cmap_.at + std::uint64_t(b_.u32(rec + 4));
            // An offset of 0 would point back at the table's own header. The bytes checked are the
            // format field, which encodingSubtable() reads without a further check.
            if (chosen == cmap_.at || !b_.fits(chosen, 2, end))
                return fail("a character map subtable lies outside 'cmap'");
        }
    }
    if (!chosen) return fail("it has no Unicode character map");
    out_.encoding = static_cast<std::uint32_t>(chosen);
    return encodingSubtable(chosen, end);
}

bool Checker::encodingSubtable(std::uint64_t at, std::uint64_t end) {
    const std::uint16_t format = b_.u16(at);
    auto cut = [&] { return fail("its character map (format " + std::to_string(format) + ") is cut short"); };
    switch (format) {
    case 0: // bytes: codepoints below length - 6
        if (!b_.fits(at, 4, end) || !b_.fits(at, b_.u16(at + 2), end)) return cut();
        return true;
    case 6:
        // A 10-byte header, then one 2-byte glyph for each code, with the count at offset 8.
        if (!b_.fits(at, 10, end) || !b_.fits(at + 10, 2ull * b_.u16(at + 8), end)) return cut();
        return true;
    case 4: {
        if (!b_.fits(at, 14, end)) return cut();
        // The file stores twice the segment count.
        const std::uint32_t segments = b_.u16(at + 6) / 2;
        if (segments < 1) return fail("its character map has no segments");
        // The renderer's binary search trusts these three; they follow from the count.
        std::uint32_t range = 1, selector = 0;
        while (range * 2 <= segments) range *= 2, ++selector;
        // For 39 segments the largest power of two that fits is 32, so range is 32 and selector 5,
        // and the fields must hold 64, 5 and 14.
        if (b_.u16(at + 8) != 2 * range || b_.u16(at + 10) != selector ||
            b_.u16(at + 12) != 2 * (segments - range))
            return fail("its character map's search fields do not match its segment count");
        // End codes, 2 padding bytes, start codes, deltas and range offsets follow one another,
        // each array 2 bytes per segment. With 3 segments the starts are at +22, the offsets at
        // +34, and the arrays end at +40, which is 8 * 3 + 2 bytes after +14.
        const std::uint64_t ends = at + 14, starts = ends + 2 * segments + 2;
        const std::uint64_t offsets = starts + 4ull * segments;
        if (!b_.fits(ends, 8ull * segments + 2, end)) return cut();
        for (std::uint32_t i = 0; i < segments; ++i) {
            const std::uint16_t first = b_.u16(starts + 2 * i), last = b_.u16(ends + 2 * i);
            const std::uint16_t rangeOffset = b_.u16(offsets + 2 * i);
            // With a zero offset the glyph is computed from the delta and no array is read; a
            // reversed segment holds no codes.
            if (rangeOffset == 0 || first > last) continue;
            // The offset counts from its own position in the array, not from the subtable. A
            // segment for codes 65 to 90 then needs 2 * 25 + 2 = 52 bytes there.
            const std::uint64_t glyphs = offsets + 2 * i + rangeOffset;
            if (!b_.fits(glyphs, 2ull * (last - first) + 2, end))
                return fail("its character map points outside 'cmap'");
        }
        return true;
    }
    case 12:
    case 13: {
        if (!b_.fits(at, 16, end)) return cut();
        const std::uint64_t groups = b_.u32(at + 12);
        if (!b_.fits(at + 16, 12 * groups, end)) return cut();
        for (std::uint64_t i = 0; i < groups; ++i) {
            const std::uint64_t g = at + 16 + 12 * i;
            // Groups are first code, last code, glyph. The limits are the highest Unicode code
            // point and the largest 16-bit glyph index.
            if (b_.u32(g) > b_.u32(g + 4) || b_.u32(g + 4) > 0x10FFFF || b_.u32(g + 8) > 0xFFFF)
                return fail("its character map holds a group out of range");
        }
        return true;
    }
    default:
        return fail("its character map has format " + std::to_string(format) + ", which is not read");
    }
}

bool Checker::kerning() {
    Table gpos, kern;
    if (find("GPOS", gpos)) {
        out_.gpos = gpos.at;
        return positioning(gpos); // the renderer reads 'kern' only without GPOS
    }
    // Kerning is optional, so a font with neither table passes.
    if (!find("kern", kern)) return true;
    out_.kern = kern.at;
    const std::uint64_t end = kern.end();
    if (!b_.fits(kern.at, 4, end)) return fail("its 'kern' table is cut short");
    if (b_.u16(kern.at + 2) < 1) return true;
    if (!b_.fits(kern.at, 10, end)) return fail("its 'kern' table is cut short");
    // Only a horizontal, format 0 first subtable goes on to have its pairs checked; another kind
    // is accepted without looking further.
    if (b_.u16(kern.at + 8) != 1) return true;
    // The pair count is at offset 10 and the 6-byte pairs start at 18, so 100 pairs need 618
    // bytes.
    if (!b_.fits(kern.at, 12, end) || !b_.fits(kern.at + 18, 6ull * b_.u16(kern.at + 10), end))
        return fail("its kerning pairs run past 'kern'");
    return true;
}

// Pair kerning in GPOS, walked the way the renderer walks it for any pair of glyphs.
bool Checker::positioning(const Table& gpos) {
    const std::uint64_t end = gpos.end();
    auto cut = [&] { return fail("its 'GPOS' table points outside itself"); };
    if (!b_.fits(gpos.at, 4, end)) return cut();
    if (b_.u16(gpos.at) != 1 || b_.u16(gpos.at + 2) != 0) return true;
    if (!b_.fits(gpos.at, 10, end)) return cut();
    // Offsets nest: the lookup list counts from the table, a lookup from the list, a subtable from
    // its lookup, and coverage and class tables from the subtable.
    const std::uint64_t list = gpos.at + b_.u16(gpos.at + 8);
    if (!b_.fits(list, 2, end)) return cut();
    const std::uint64_t lookups = b_.u16(list);
    if (!b_.fits(list + 2, 2 * lookups, end)) return cut();
    for (std::uint64_t i = 0; i < lookups; ++i) {
        const std::uint64_t lookup = list + b_.u16(list + 2 + 2 * i);
        if (!b_.fits(lookup, 6, end)) return cut();
        // Type 2 is pair adjustment; other lookups are skipped.
        if (b_.u16(lookup) != 2) continue;
        const std::uint64_t subtables = b_.u16(lookup + 4);
        if (!b_.fits(lookup + 6, 2 * subtables, end)) return cut();
        for (std::uint64_t s = 0; s < subtables; ++s) {
            const std::uint64_t t = lookup + b_.u16(lookup + 6 + 2 * s);
            if (!b_.fits(t, 4, end)) return cut();
            // Reset for each subtable, because coverage() leaves it untouched when it finds no
            // usable range.
            long maxIndex = -1;
            if (!coverage(t + b_.u16(t + 2), end, maxIndex)) return cut();
            if (maxIndex < 0) continue; // covers nothing: read no further
            const std::uint16_t format = b_.u16(t);
            if (format != 1 && format != 2) continue;
            if (!b_.fits(t, 8, end)) return cut();
            // Only an advance change on the first glyph and nothing on the second is handled. That
            // fixes the sizes used below: 4 bytes for a glyph pair record, 2 for a class matrix
            // cell.
            if (b_.u16(t + 4) != 4 || b_.u16(t + 6) != 0) continue;
            if (format == 1) {
                // The pair set offset is read for every covered index, even past the count.
                if (!b_.fits(t, 10 + 2 * (std::uint64_t(maxIndex) + 1), end)) return cut();
                const long sets = b_.u16(t + 8);
                for (long k = 0; k <= maxIndex; ++k) {
                    const std::uint64_t set = t + b_.u16(t + 10 + 2 * k);
                    if (!b_.fits(set, 2, end)) return cut();
                    // With a highest index of 3 but 2 sets, all four offsets and their counts must
                    // be readable, while the pair arrays are checked for sets 0 and 1 only.
                    if (k < sets && !b_.fits(set + 2, 4ull * b_.u16(set), end)) return cut();
                }
            } else {
                if (!b_.fits(t, 16, end)) return cut();
                if (!classDef(t + b_.u16(t + 8), end) || !classDef(t + b_.u16(t + 10), end)) return cut();
                const std::uint64_t classes1 = b_.u16(t + 12), classes2 = b_.u16(t + 14);
                // One 2-byte cell per class pair: 10 by 20 classes take 400 bytes.
                if (!b_.fits(t + 16, 2 * classes1 * classes2, end)) return cut();
            }
        }
    }
    return true;
}

// False means the table runs past `end`. An unknown format returns true and leaves maxIndex alone,
// which the caller sees as covering nothing.
bool Checker::coverage(std::uint64_t at, std::uint64_t end, long& maxIndex) {
    if (!b_.fits(at, 2, end)) return false;
    const std::uint16_t format = b_.u16(at);
    if (format != 1 && format != 2) return true;
    if (!b_.fits(at, 4, end)) return false;
    const std::uint64_t count = b_.u16(at + 2);
    if (format == 1) {
        if (!b_.fits(at + 4, 2 * count, end)) return false;
        // An empty list gives -1, the same value as "covers nothing".
        maxIndex = static_cast<long>(count) - 1;
        return true;
    }
    if (!b_.fits(at + 4, 6 * count, end)) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t r = at + 4 + 6 * i;
        const long first = b_.u16(r), last = b_.u16(r + 2), startIndex = b_.u16(r + 4);
        // A range of glyphs 10 to 14 starting at index 5 reaches index 9. Ranges need not be in
        // order, so the largest is kept.
        if (first <= last) maxIndex = std::max(maxIndex, startIndex + last - first);
    }
    return true;
}

// Format 1 has a 2-byte class per glyph after 6 bytes, format 2 has 6-byte ranges after 4; any
// other format has nothing to check.
bool Checker::classDef(std::uint64_t at, std::uint64_t end) {
    if (!b_.fits(at, 2, end)) return false;
    const std::uint16_t format = b_.u16(at);
    if (format == 1) return b_.fits(at, 6, end) && b_.fits(at + 6, 2ull * b_.u16(at + 4), end);
    if (format == 2) return b_.fits(at, 4, end) && b_.fits(at + 4, 6ull * b_.u16(at + 2), end);
    return true;
}

bool Checker::outlines() {
    Table cff;
    const bool truetype = find("glyf", glyf_);
    if (!truetype) {
        if (!find("CFF ", cff)) return fail("it has neither 'glyf' nor 'CFF ' outlines");
        out_.cff = cff.at;
        out_.cffLength = cff.length;
        return true; // read through the renderer's bounded buffers, checked when they are made
    }
    if (!find("loca", loca_)) return fail("it has 'glyf' outlines but no 'loca' table");
    if (out_.indexToLocFormat != 0 && out_.indexToLocFormat != 1)
        return fail("its glyph index has an unknown format");
    const std::uint64_t entry = out_.indexToLocFormat == 0 ? 2 : 4;
    // There is one entry more than there are glyphs, since a glyph ends where the next begins: 100
    // glyphs need 202 bytes in the short format.
    if (entry * (std::uint64_t(out_.numGlyphs) + 1) > loca_.length)
        return fail("its 'loca' table is cut short");
    out_.glyf = glyf_.at;
    out_.loca = loca_.at;
    facts_.assign(static_cast<std::size_t>(out_.numGlyphs), {});
    for (int i = 0; i < out_.numGlyphs; ++i)
        if (!glyph(i, 0)) return false;
    return true;
}

// The glyph's bytes in 'glyf'; an empty range is an empty glyph.
bool Checker::glyphRange(int index, std::uint64_t& g, std::uint64_t& end) const {
    // The index must be below numGlyphs; only then does the size check in outlines() cover both
    // entries read here.
    const std::uint64_t e = out_.indexToLocFormat == 0 ? 2 : 4, at = loca_.at + e * index;
    // Short entries store half the offset, so 50 means byte 100.
    std::uint64_t a = e == 2 ? 2ull * b_.u16(at) : b_.u32(at);
    std::uint64_t z = e == 2 ? 2ull * b_.u16(at + 2) : b_.u32(at + 4);
    if (a > z || z > glyf_.length) return false;
    g = glyf_.at + a;
    end = glyf_.at + z;
    return true;
}

bool Checker::glyph(int index, int depth) {
    GlyphFacts& f = facts_[static_cast<std::size_t>(index)];
    if (f.state == GlyphFacts::Done) return true;
    if (f.state == GlyphFacts::Walking) return fail("glyph " + std::to_string(index) + " contains itself");
    std::uint64_t g = 0, end = 0;
    if (!glyphRange(index, g, end)) return fail("glyph " + std::to_string(index) + " lies outside 'glyf'");
    // Set before descending, so that a component leading back here is caught as a cycle instead of
    // recursing forever.
    f.state = GlyphFacts::Walking;
    bool ok = true;
    if (g != end) {
        if (end - g < 10) return fail("glyph " + std::to_string(index) + " is cut short");
        // Positive means a simple outline, negative a composite; zero draws nothing and keeps its
        // facts at zero.
        const int contours = b_.s16(g);
        if (contours > 0) ok = simpleGlyph(index, g, end, contours);
        if (contours < 0) ok = compositeGlyph(index, g, end, depth);
    }
    facts_[static_cast<std::size_t>(index)].state = GlyphFacts::Done;
    return ok;
}

// Flags, then x and y deltas, read as the renderer reads them; and the contour starts,
// where it looks one point ahead.
bool Checker::simpleGlyph(int index, std::uint64_t g, std::uint64_t end, int contours) {
    auto cut = [&] { return fail("glyph " + std::to_string(index) + " runs past its data"); };
    const std::uint64_t ends = g + 10;
    // The 2 extra bytes are the instruction length read just below.
    if (!b_.fits(ends, 2ull * contours + 2, end)) return cut();
    std::uint64_t p = ends + 2ull * contours;
    // Skips the instructions. This may carry p past the end, so every later read tests p again.
    p += 2 + b_.u16(p);
    // The last contour's end point is the highest index: 11 means 12 points.
    const int n = 1 + b_.u16(ends + 2ull * contours - 2);
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(n));
    std::uint8_t flag = 0;
    int repeat = 0;
    for (int i = 0; i < n; ++i) {
        if (repeat == 0) {
            if (p >= end) return cut();
            flag = b_.u8(p++);
            // Bit 8 says a repeat count follows: a count of 3 gives this flag to four points in
            // all. A count running past the last point is cut off by the loop.
            if (flag & 8) {
                if (p >= end) return cut();
                repeat = b_.u8(p++);
            }
        } else {
            --repeat;
        }
        flags[static_cast<std::size_t>(i)] = flag;
    }
    double reach = 0;
    for (int axis = 0; axis < 2; ++axis) {
        // The short bit means a one-byte delta whose sign is the other bit. Without it, the other
        // bit means "same as before" and uses no bytes; with neither, a signed 16-bit delta
        // follows.
        const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
        std::int32_t v = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint8_t fl = flags[static_cast<std::size_t>(i)];
            if (fl & shortBit) {
                if (p >= end) return cut();
                const int d = b_.u8(p++);
                v += (fl & sameBit) ? d : -d;
            } else if (!(fl & sameBit)) {
                if (!b_.fits(p, 2, end)) return cut();
                v += b_.s16(p);
                p += 2;
            }
            // Narrowed to 16 bits first, so the reach is that of the coordinate as stored, not of
            // the wider running sum.
            reach = std::max(reach, std::fabs(double(static_cast<std::int16_t>(v))));
        }
    }
    // `next` is the point where the next contour should start and `used` counts the end points
    // consumed. Contours ending at 3 and 6 start at 0 and 4, and leave next at 7.
    int next = 0, used = 0;
    for (int i = 0; i < n; ++i) {
        if (next != i) continue;
        if (!(flags[static_cast<std::size_t>(i)] & 1)) {
            if (i + 1 >= n) return fail("glyph " + std::to_string(index) + " ends on a lone off-curve point");
            // A contour starting off-curve takes an on-curve second point as its start, and that
            // point is then stepped over.
            if (flags[static_cast<std::size_t>(i) + 1] & 1) ++i;
        }
        // Another start here would read an end point beyond the contour list.
        if (used >= contours) return fail("glyph " + std::to_string(index) + " has tangled contours");
        next = 1 + b_.u16(ends + 2ull * used++);
    }
    GlyphFacts& f = facts_[static_cast<std::size_t>(index)];
    f.reach = reach;
    // Allows two extra vertices per contour: 12 points in 2 contours count as 16.
    f.points = static_cast<std::uint64_t>(n) + 2ull * contours;
    if (f.points > kMaxGlyphPoints) return fail("glyph " + std::to_string(index) + " has too many points");
    return true;
}

// Component records, each a glyph placed by an offset and a scale; walked like the
// renderer, which reads no offset bytes when a component is placed by matching points.
bool Checker::compositeGlyph(int index, std::uint64_t g, std::uint64_t end, int depth) {
    const std::string name = "glyph " + std::to_string(index);
    if (depth >= kMaxComponentDepth) return fail(name + " nests its components too deep");
    std::uint64_t p = g + 10;
    double reach = 0;
    std::uint64_t points = 0;
    long records = 0;
    int height = 0;
    // Bit 32 announces another record. Each round moves p on by at least 4 bytes within the
    // checked range, so the loop ends.
    for (bool more = true; more;) {
        if (!b_.fits(p, 4, end)) return fail(name + " runs past its data");
        const std::uint16_t flags = b_.u16(p);
        const std::uint16_t part = b_.u16(p + 2);
        p += 4;
        double m[6] = {1, 0, 0, 1, 0, 0};
        std::uint64_t need = 0;
        // Bit 2 marks the arguments as offsets and bit 1 makes them 16-bit, so they take 4 bytes
        // or 2.
        if (flags & 2) need = (flags & 1) ? 4 : 2;
        const std::uint64_t args = p;
        const std::uint64_t scaleAt = p + need;
        if (flags & 8)
            need += 2;
        else if (flags & 64)
            need += 4;
        else if (flags & 128)
            need += 8;
        // Covers offsets and scale together, so none of the reads below needs its own check.
        if (!b_.fits(p, need, end)) return fail(name + " runs past its data");
        if (flags & 2) {
            m[4] = (flags & 1) ? b_.s16(args) : static_cast<std::int8_t>(b_.u8(args));
            m[5] = (flags & 1) ? b_.s16(args + 2) : static_cast<std::int8_t>(b_.u8(args + 1));
        }
        // Fixed point with 14 fraction bits: 16384 is 1.0 and -8192 is -0.5.
        auto f2dot14 = [&](std::uint64_t at) { return b_.s16(at) / 16384.0; };
        if (flags & 8) {
            m[0] = m[3] = f2dot14(scaleAt);
        } else if (flags & 64) {
            m[0] = f2dot14(scaleAt), m[3] = f2dot14(scaleAt + 2);
        } else if (flags & 128) {
            m[0] = f2dot14(scaleAt), m[1] = f2dot14(scaleAt + 2);
            m[2] = f2dot14(scaleAt + 4), m[3] = f2dot14(scaleAt + 6);
        }
        p += need;
        more = flags & 32;
        ++records;
        // Must stay after p and `more` are updated, or skipping a part would lose the place in the
        // records.
        if (part >= out_.numGlyphs) continue; // drawn as nothing
        if (!glyph(part, depth + 1)) return false;
        const GlyphFacts& c = facts_[part];
        // A part counts in full at each use though it is walked once: three uses of a part with 5
        // records add 3 * (1 + 5) = 18.
        records += c.records;
        points += c.points;
        height = std::max(height, c.height + 1);
        if (height > kMaxComponentDepth) return fail(name + " nests its components too deep");
        if (records > kMaxComponentRecords) return fail(name + " has too many components");
        // A part without points has nothing to place, so its offset cannot put anything out of
        // range.
        if (c.points == 0) continue;
        const double sx = std::hypot(m[0], m[1]), sy = std::hypot(m[2], m[3]);
        // An upper bound, taking both coordinates at the part's full reach; the scale's length
        // multiplies the offset as well. With scale 0.5, reach 1000 and offset 200 it is 0.5 *
        // (500 + 200) = 350.
        const double rx = sx * ((std::fabs(m[0]) + std::fabs(m[2])) * c.reach + std::fabs(m[4]));
        const double ry = sy * ((std::fabs(m[1]) + std::fabs(m[3])) * c.reach + std::fabs(m[5]));
        if (rx > kMaxCoordinate || ry > kMaxCoordinate) return fail(name + " places a part out of range");
        // Becomes this glyph's own reach, from which an enclosing composite computes its bounds.
        reach = std::max({reach, rx, ry});
    }
    if (points > kMaxGlyphPoints) return fail(name + " has too many points");
    GlyphFacts& f = facts_[static_cast<std::size_t>(index)];
    f.reach = reach;
    f.points = points;
    f.records = static_cast<int>(records);
    f.height = height;
    return true;
}

} // namespace

bool FontTables::read(std::span<const std::uint8_t> font, FontTables& out, std::string& why) {
    if (font.size() > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    // Filled apart from `out`, so a font that fails halfway leaves the caller's value as it was.
    FontTables t;
    if (!Checker(Bytes(font), t, why).run()) return false;
    out = t;
    return true;
}

} // namespace eng
