/*
 * Tells a PNG or JPEG by its leading bytes, takes the size from its header and walks the rest to
 * the end marker without decoding a pixel. read() refuses oversized files, picks one of the two
 * parsers and hands its result over only on success; otherwise `why` gets a short phrase for the
 * message. Both parsers move an offset `at` that stays inside the buffer, and they test how many
 * bytes remain before each read, because the byte helpers check nothing themselves.
 */
#include "engine/PictureInfo.h"

#include <cstring>

namespace eng {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Big-endian, as both formats store their numbers. The caller must have made sure that four bytes
// exist at `at`. Each byte is widened before the shift, so a high top byte doesn't land in the
// sign bit of an int.
std::uint32_t u32(Bytes b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
           b[at + 3];
}
std::uint16_t u16(Bytes b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}
// False when the file is too short to hold the magic at that place, so it can be called on input
// of any length.
bool startsWith(Bytes b, const char* magic, std::size_t n, std::size_t at = 0) {
    return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

// Names the usual formats that are not pictures to the game, for a clearer message.
std::string otherFormat(Bytes b) {
    if (startsWith(b, "GIF8", 4)) return "a GIF file, not PNG or JPEG";
    if (startsWith(b, "BM", 2)) return "a BMP file, not PNG or JPEG";
    if (startsWith(b, "RIFF", 4) && startsWith(b, "WEBP", 4, 8)) return "a WebP file, not PNG or JPEG";
    // The magic holds a zero byte, which is why lengths are passed and memcmp is used instead of a
    // string comparison.
    if (startsWith(b, "II*\0", 4) || startsWith(b, "MM\0*", 4)) return "a TIFF file, not PNG or JPEG";
    if (b.size() >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '7' && std::strchr(" \t\r\n", b[2]))
        return "a PNM file, not PNG or JPEG";
    if (b.empty()) return "an empty file";
    return "not a PNG or JPEG file";
}

// Takes 64-bit values so that a PNG side of 2^31 or more arrives as the large number it is and not
// as a negative one. A side of exactly kMaxSide passes.
bool sizeOk(std::int64_t w, std::int64_t h, std::string& why) {
    if (w <= 0 || h <= 0) {
        why = "says it is " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    if (w > PictureInfo::kMaxSide || h > PictureInfo::kMaxSide) {
        why = std::to_string(w) + " x " + std::to_string(h) + " pixels, above the " +
              std::to_string(PictureInfo::kMaxSide) + " x " + std::to_string(PictureInfo::kMaxSide) +
              " limit";
        return false;
    }
    return true;
}

// Unprintable bytes become '?', so a damaged chunk type can't put control characters into the
// message.
std::string chunkName(Bytes b, std::size_t at) {
    std::string s;
    for (std::size_t k = 0; k < 4; ++k) s += (b[at + k] >= 32 && b[at + k] < 127) ? char(b[at + k]) : '?';
    return s;
}

// Signature, IHDR first, then chunk by chunk to IEND with at least one IDAT between.
bool readPng(Bytes b, PictureInfo& out, std::string& why) {
    // 29 bytes: the signature (8), the chunk's length and type (8) and IHDR's 13 bytes of data.
    // Its checksum isn't counted here; the loop below starts at this same chunk and demands it.
    if (b.size() < 8 + 8 + 13 || u32(b, 8) != 13 || !startsWith(b, "IHDR", 4, 12)) {
        why = "PNG file without a whole IHDR header";
        return false;
    }
    // Must come before the casts to int below, which rely on both sides being within the limit.
    if (!sizeOk(u32(b, 16), u32(b, 20), why)) return false;
    out.format = PictureInfo::Format::Png;
    out.width = static_cast<int>(u32(b, 16));
    out.height = static_cast<int>(u32(b, 20));
    bool data = false;
    for (std::size_t at = 8;;) {
        // A chunk takes 12 bytes besides its data: length, type and checksum. `at` never passes
        // the end, so the subtraction can't wrap.
        if (b.size() - at < 12) {
            why = "PNG file ends before its IEND chunk";
            return false;
        }
        const std::uint32_t length = u32(b, at);
        // Comparing what remains, instead of adding to `at`, avoids overflow with a huge length.
        // The first test also keeps 12 + length within 32 bits.
        if (length > 0x7fffffffu || b.size() - at - 12 < length) {
            why = "PNG chunk '" + chunkName(b, at + 4) + "' runs past the end of the file";
            return false;
        }
        if (startsWith(b, "IDAT", 4, at + 4)) data = true;
        if (startsWith(b, "IEND", 4, at + 4)) break;
        // For IHDR at 8 with length 13 this gives 33, where the next chunk begins.
        at += 12 + length;
    }
    if (!data) {
        why = "PNG file without image data";
        return false;
    }
    return true;
}

bool isFrameMarker(std::uint8_t m) {
    // C4, C8 and CC lie inside the frame range but are not frame headers: Huffman tables, a
    // reserved code and arithmetic coding conditions.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Marker segments (their lengths inside the file), one frame header, and each scan's
// entropy-coded data skipped to the next marker, up to EOI.
bool readJpeg(Bytes b, PictureInfo& out, std::string& why) {
    bool frame = false, scan = false;
    // Past the start marker FF D8, which read() has already matched.
    std::size_t at = 2;
    auto cut = [&] {
        why = "JPEG data ends before its end marker";
        return false;
    };
    for (;;) {
        if (at >= b.size()) return cut();
        if (b[at] != 0xFF) {
            why = "JPEG data without a marker where one belongs";
            return false;
        }
        while (at < b.size() && b[at] == 0xFF) ++at; // fill bytes
        if (at >= b.size()) return cut();
        const std::uint8_t m = b[at++];
        if (m == 0xD9) break;
        // Restart markers and TEM stand alone. Reading a length after them would take the next
        // marker's bytes for one.
        if ((m >= 0xD0 && m <= 0xD7) || m == 0x01) continue;
        if (m == 0x00 || m == 0xD8) {
            why = "JPEG data with a misplaced marker";
            return false;
        }
        if (b.size() - at < 2) return cut();
        const std::size_t length = u16(b, at);
        // The length counts its own two bytes, so anything smaller is impossible, and 0 would
        // leave `at` on the length field itself.
        if (length < 2) {
            why = "JPEG segment with a length below 2";
            return false;
        }
        if (b.size() - at < length) return cut();
        if (isFrameMarker(m)) {
            // Eight bytes are the fixed part: length (2), precision (1), height (2), width (2) and
            // component count (1). This makes the reads at +3 and +5 stay inside the segment.
            if (frame || length < 8) {
                why = frame ? "JPEG file with two frame headers" : "JPEG frame header cut short";
                return false;
            }
            frame = true;
            const int h = u16(b, at + 3), w = u16(b, at + 5);
            if (h == 0) {
                why = "JPEG whose height comes after its data, which is not read";
                return false;
            }
            if (!sizeOk(w, h, why)) return false;
            out.format = PictureInfo::Format::Jpeg;
            out.width = w;
            out.height = h;
        }
        at += length;
        // Only a scan header is followed by data outside any segment; after the others the next
        // marker must come at once.
        if (m != 0xDA) continue;
        if (!frame) {
            why = "JPEG scan before its frame header";
            return false;
        }
        scan = true;
        // Entropy-coded data: 0xFF is followed by 0x00 (a stuffed byte), a restart
        // marker or more 0xFF; anything else is the next marker.
        while (at < b.size()) {
            if (b[at] != 0xFF) {
                ++at;
                continue;
            }
            if (at + 1 >= b.size()) return cut();
            const std::uint8_t next = b[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                at += 2;
            } else if (next == 0xFF) {
                // Steps by one byte only, because the second 0xFF may itself be the start of the
                // next marker.
                ++at;
            } else {
                // `at` stays on the 0xFF, where the outer loop expects a marker. If the data runs
                // out instead, the outer loop's first test reports the cut.
                break;
            }
        }
    }
    if (!frame || !scan) {
        why = "JPEG file without image data";
        return false;
    }
    return true;
}

} // namespace

bool PictureInfo::read(std::span<const std::uint8_t> file, PictureInfo& out, std::string& why) {
    if (file.size() > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    // Parsers fill in format and size before they have seen the whole file, so they work on a
    // local copy and `out` keeps its old value on failure.
    PictureInfo info;
    bool ok = false;
    if (startsWith(file, "\x89PNG\r\n\x1a\n", 8))
        ok = readPng(file, info, why);
    else if (file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF)
        ok = readJpeg(file, info, why);
    else
        why = otherFormat(file);
    if (ok) out = info;
    return ok;
}

} // namespace eng
