#pragma once
// Baked meshes by the digest of their geometry and settings: the few most
// recently used kept in memory for the life of the process, so reloading a
// level does not bake it again, and every bake kept on disk in the cache
// folder (NavMeshFileName in DefaultCacheDir(), see nav_mesh_file.h), so the
// next process loads it instead of baking. A file that is missing, stale or
// cannot be trusted is baked again and written anew.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/navigation/baked_nav_mesh.h"

namespace eng {

class NavMeshCache {
 public:
  static constexpr std::size_t kCapacity = 8;

  // The cached bake of this geometry, or a new one (cached when it succeeds).
  static std::shared_ptr<const BakedNavMesh> GetOrBuild(const NavBuildInput& input, const NavBuildSettings& settings,
                                                        std::string* error = nullptr);
  // Forgets the meshes in memory (the files stay).
  static void Clear();
  static std::size_t size();
  // Bakes done by GetOrBuild since the process started (misses of both).
  static std::size_t bakes();
  // Meshes GetOrBuild read from disk since the process started.
  static std::size_t diskLoads();

  // The folder of the files: DefaultCacheDir() until set; empty keeps
  // nothing on disk.
  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& folder();
};

}  // namespace eng
