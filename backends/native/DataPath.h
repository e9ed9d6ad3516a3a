#pragma once

#include <filesystem>

namespace eng {

// Where the settings store lives when no path is given:
// $XDG_DATA_HOME/makeover/settings.db, else $HOME/.local/share/makeover/settings.db,
// else ./makeover-settings.db. Empty or relative XDG_DATA_HOME is ignored, as the
// XDG base directory rules ask.
std::filesystem::path defaultSettingsPath();

} // namespace eng
