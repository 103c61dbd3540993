#pragma once
// Where the game keeps its preference file on this machine.
#include <filesystem>

namespace eng {

// $XDG_DATA_HOME/sortie/prefs.db, or ~/.local/share/sortie/prefs.db when
// XDG_DATA_HOME is unset, empty or relative. Empty when no home folder is known.
std::filesystem::path DefaultPrefsPath();

}  // namespace eng
