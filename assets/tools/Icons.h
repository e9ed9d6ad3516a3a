// The game's icons (home screen, app list, tab) cut from a picture of the pack.
#pragma once

#include <filesystem>
#include <string>

namespace art {

// Reads `picture` (a PNG or JPEG of the pack), takes the square of its width centred
// 45 % down it (where the splash draws its emblem and title), and
// writes icon-N.png for N in 16, 32, 180, 192, 512 into `outDir`, opaque, each an
// area average of the square. False, with a message on standard error, on failure.
bool writeIcons(const std::filesystem::path& picture, const std::filesystem::path& outDir,
                std::string& error);

} // namespace art
