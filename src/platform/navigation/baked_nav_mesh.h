#pragma once
// A baked navigation mesh: immutable once built, shared by every world that
// bakes the same geometry with the same settings (see NavMeshCache).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/navigation/nav_build_input.h"

class dtNavMesh;
struct dtNavMeshParams;

namespace eng {

struct NavBakeStats {
  int tilesX = 0, tilesZ = 0;  // the tile grid over the geometry's bounds
  int tiles = 0;               // tiles that hold any polygon
  int polygons = 0;
  int vertices = 0;
  NavPartition partition = NavPartition::Watershed;  // the one used
};

class BakedNavMesh {
 public:
  ~BakedNavMesh();
  BakedNavMesh(const BakedNavMesh&) = delete;
  BakedNavMesh& operator=(const BakedNavMesh&) = delete;

  const NavBuildSettings& settings() const { return settings_; }
  const NavBakeStats& stats() const { return stats_; }
  // The digest of the geometry and settings it was baked from.
  std::uint64_t key() const { return key_; }
  // The Detour mesh; queries never change it.
  dtNavMesh* detour() const { return nav_; }

 private:
  friend std::shared_ptr<const BakedNavMesh> BuildNavMesh(const NavBuildInput&, const NavBuildSettings&, std::string*);
  friend std::shared_ptr<const BakedNavMesh> MakeLoadedNavMesh(const dtNavMeshParams&, const NavBakeStats&,
                                                               const NavBuildSettings&, std::uint64_t,
                                                               const std::vector<std::pair<const unsigned char*, int>>&);
  BakedNavMesh() = default;
  dtNavMesh* nav_ = nullptr;
  NavBuildSettings settings_;
  NavBakeStats stats_;
  std::uint64_t key_ = 0;
};

// Bakes `input` with Recast into a tiled Detour mesh. Null when nothing is
// walkable or a step fails; `error` (if given) then says why.
std::shared_ptr<const BakedNavMesh> BuildNavMesh(const NavBuildInput& input, const NavBuildSettings& settings,
                                                 std::string* error = nullptr);

// The key a bake of `input` with `settings` is cached under.
std::uint64_t NavMeshKey(const NavBuildInput& input, const NavBuildSettings& settings);

}  // namespace eng
