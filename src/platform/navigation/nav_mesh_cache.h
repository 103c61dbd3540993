#pragma once
// Baked meshes by the digest of their geometry and settings, kept in memory
// for the life of the process, so reloading a level does not bake it again.
// Holds the few most recently used meshes.
#include <cstddef>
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
  static void Clear();
  static std::size_t size();
  // Bakes done by GetOrBuild since the process started (misses).
  static std::size_t bakes();
};

}  // namespace eng
