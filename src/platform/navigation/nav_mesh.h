#pragma once
// Navigation-mesh queries on the current world, for game code:
//   NavMeshHit hit;
//   if (NavMesh::SamplePosition(spawn, 2.0f, hit)) place(hit.position);
// Each forwards to World::Current().Sys<NavigationSystem>().
#include <string>

#include "platform/navigation/nav_build_input.h"
#include "platform/navigation/nav_types.h"

namespace eng {

class World;

struct NavMesh {
  // Bakes the static colliders of every loaded scene (done after each scene
  // load anyway). False when there is nothing walkable.
  static bool Bake(World& world, std::string* error = nullptr);
  // Bakes the given geometry instead.
  static bool Bake(World& world, const NavBuildInput& input, std::string* error = nullptr);

  static bool SamplePosition(const Vec3& pos, float maxDistance, NavMeshHit& hit);
  static bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path);
  static bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit);
};

}  // namespace eng
