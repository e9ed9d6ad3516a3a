// Sound files: WAV data, or MP3 when a lame encoder is given (Debian's `lame`).
#pragma once

#include "Manifest.h"

#include <filesystem>
#include <string>

namespace art {

struct SoundEncoder {
    std::string lame;              // path of the lame program; empty: write WAV data
    std::filesystem::path scratch; // a folder for the encoder's files
};

// The file's bytes; a failed encoding falls back to WAV and says why in `problem`.
Bytes encodeSound(const SoundSpec& spec, const SoundEncoder& encoder, std::string* problem = nullptr);

} // namespace art
