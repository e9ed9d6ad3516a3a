#pragma once

#include <ostream>
#include <string>

// makeover --check-pack DIR: a pack folder read against the manifest and against what
// the game's own code tests on each picture, one line a problem a person can act on,
// then a summary.
namespace pack {

struct CheckOptions {
    std::string packDir;
    // Empty: the pack's own manifest.txt (the build copies it in), else the manifest
    // this program was built from.
    std::string manifest;
};

// 0 when the pack has no problem, 1 when it has (each on `out`), 2 when it cannot be
// checked (no such folder, no manifest; the reason on `err`).
int checkPack(const CheckOptions& options, std::ostream& out, std::ostream& err);

} // namespace pack
