#pragma once
// Where the game keeps its preference file and its cache on this machine.
#include <filesystem>

namespace eng {

// $XDG_DATA_HOME/sortie/prefs.db, or ~/.local/share/sortie/prefs.db when
// XDG_DATA_HOME is unset, empty or relative. Empty when no home folder is known.
std::filesystem::path DefaultPrefsPath();

// $XDG_CACHE_HOME/sortie, or ~/.cache/sortie when XDG_CACHE_HOME is unset,
// empty or relative: files the game can make again (baked navigation meshes).
// Empty when no home folder is known.
std::filesystem::path DefaultCacheDir();

// $HOME, else the password database's home of this user; empty when neither knows.
std::filesystem::path HomeDir();

}  // namespace eng
