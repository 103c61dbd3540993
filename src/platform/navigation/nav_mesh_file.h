#pragma once
// Baked navigation meshes on disk, so a level is baked once per machine and
// not once per process (the bake is most of a level's load).
//
// A file holds one mesh: a header (magic, format version, Detour's data
// version, the key of the geometry and settings it was baked from, the
// payload's size and checksum), then the grid parameters, the bake figures
// and every tile's Detour data. A file is used only when all of that checks
// out; anything else (cut short, damaged, from another version, for other
// geometry) is reported and the caller bakes again. Files are written to a
// temporary name in the same folder and renamed into place, so a reader sees
// the old file or the whole new one, never part of one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/navigation/baked_nav_mesh.h"

namespace eng {

enum class NavMeshFileStatus {
  Loaded,
  Missing,     // no file
  Unreadable,  // the file could not be read
  Stale,       // another format version, Detour version, geometry or settings
  Corrupt,     // cut short or damaged
};
const char* ToString(NavMeshFileStatus status);

// The file name a bake with this key is kept under in a cache folder.
std::string NavMeshFileName(std::uint64_t key);

// Writes `mesh` to `file`, replacing it atomically. False (and `error`) when
// the folder cannot take it.
bool SaveNavMeshFile(const BakedNavMesh& mesh, const std::filesystem::path& file, std::string* error = nullptr);

// The mesh in `file` when it is whole and was baked with `key` from
// `settings`; null otherwise, `status` saying why.
std::shared_ptr<const BakedNavMesh> LoadNavMeshFile(const std::filesystem::path& file, std::uint64_t key,
                                                    const NavBuildSettings& settings,
                                                    NavMeshFileStatus* status = nullptr);

}  // namespace eng
