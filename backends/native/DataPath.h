#pragma once

#include <filesystem>

namespace eng {

// Where the settings store lives when no path is given:
// $XDG_DATA_HOME/makeover/settings.db, else $HOME/.local/share/makeover/settings.db,
// else ./makeover-settings.db. Empty or relative XDG_DATA_HOME is ignored, as the
// XDG base directory rules ask.
std::filesystem::path defaultSettingsPath();

// The name to hand SQLite for a data path. A data path is always a file: relative
// names get a "./" in front, so ":memory:" and "file:..." name files in the working
// folder, never SQLite's memory databases or URIs.
std::filesystem::path fileOnlyPath(const std::filesystem::path& dataPath);

} // namespace eng
