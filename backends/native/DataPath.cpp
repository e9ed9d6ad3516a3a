/*
 * Works out paths from the environment and the given text alone; the disk is never touched, so the
 * folders named may not exist.
 */
#include "backends/native/DataPath.h"

#include <cstdlib>

namespace eng {

std::filesystem::path defaultSettingsPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "makeover" / "settings.db";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "makeover" / "settings.db";
    return std::filesystem::path(".") / "makeover-settings.db";
}

std::filesystem::path fileOnlyPath(const std::filesystem::path& dataPath) {
    if (dataPath.is_absolute()) return dataPath;
    // Compares the whole first component, so "../a.db" passes unchanged but ".a.db" becomes
    // "./.a.db"; the empty check must precede dereferencing begin().
    if (!dataPath.empty() && (*dataPath.begin() == "." || *dataPath.begin() == "..")) return dataPath;
    return std::filesystem::path(".") / dataPath;
}

} // namespace eng
