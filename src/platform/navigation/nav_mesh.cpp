/*
 * Static entry points that pass straight through to a world's NavigationSystem, keeping no state
 * of their own: bakes go to the world given, queries to the current one.
 */
#include "platform/navigation/nav_mesh.h"

#include "platform/engine/world.h"
#include "platform/navigation/navigation_system.h"

namespace eng {
namespace {
// Looked up again for each query, so a change of current world takes effect at once.
NavigationSystem& Current() { return World::Current().Sys<NavigationSystem>(); }
}  // namespace

bool NavMesh::Bake(World& world, std::string* error) { return world.Sys<NavigationSystem>().BakeStatic(error); }
bool NavMesh::Bake(World& world, const NavBuildInput& input, std::string* error) {
  return world.Sys<NavigationSystem>().Bake(input, error);
}
bool NavMesh::SamplePosition(const Vec3& pos, float maxDistance, NavMeshHit& hit) {
  return Current().SamplePosition(pos, maxDistance, hit);
}
bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
  return Current().CalculatePath(from, to, path);
}
bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) { return Current().Raycast(from, to, hit); }

}  // namespace eng
