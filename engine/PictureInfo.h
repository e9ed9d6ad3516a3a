#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace eng {

// What a picture file says about itself, read without decoding a pixel: its format
// (only PNG and JPEG are pictures to the game, whatever the file's name says), its size,
// and whether the file is whole (every PNG chunk inside the file up to IEND; a JPEG's
// segments and scans up to its end marker). Sizes for hit boxes come from here, and
// nothing is decoded unless this says yes.
struct PictureInfo {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    int width = 0;
    int height = 0;

    // Larger pictures are refused before anything is allocated for them.
    static constexpr int kMaxSide = 4096;
    // Files larger than this are not read at all.
    static constexpr std::size_t kMaxFileBytes = 128u << 20;

    static bool read(std::span<const std::uint8_t> file, PictureInfo& out, std::string& why);
};

} // namespace eng
