#pragma once
// A world's navigation: its baked mesh, the queries on it and the crowd that
// moves every NavMeshAgent. Reached as world.Sys<NavigationSystem>(); game
// code usually goes through the NavMesh facade.
//
// The mesh is baked from the scenes' static colliders after every scene load
// (and on demand with BakeStatic or Bake), through NavMeshCache. A system
// first used after its world loaded a scene (no agent until the first wave
// spawns, say) bakes on that first use. Whenever the mesh changes the crowd
// is built anew: every agent is placed again where its object stands and, if
// it had a destination, asks for it again.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/navigation/baked_nav_mesh.h"
#include "platform/navigation/nav_build_input.h"
#include "platform/navigation/nav_types.h"

namespace eng {

class NavMeshAgent;

class NavigationSystem : public WorldSystem {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  // ---- Settings
  NavBuildSettings settings;     // for the next bake
  // Bake the static colliders after each scene load and on first use; off
  // when the mesh is only ever given with Bake or SetMesh.
  bool autoBake = true;
  // How far from its object an agent may be put on the mesh (across / up or down).
  float placeReach = 1.0f;
  float placeReachUp = 2.0f;
  // How far from a requested destination the mesh may be.
  float targetReach = 2.0f;
  float targetReachUp = 4.0f;
  // Spares work whose result is known: agents standing still sample one
  // avoidance velocity instead of their quality's pattern, agents at rest
  // (a full step left them as they were, no one near) are passed over by the
  // crowd step while their clocks run on, and a nearest-polygon query asked
  // again gets the answer kept from before. Off, every step and query is
  // worked out in full, which gives the same results bit for bit.
  bool spareKnownWork = true;

  // ---- Mesh
  // Bakes `input` (cached) and makes it the world's mesh. On failure the
  // world has no mesh and `error` says why.
  bool Bake(const NavBuildInput& input, std::string* error = nullptr);
  // Bakes the static colliders of every loaded scene.
  bool BakeStatic(std::string* error = nullptr);
  // Uses an already baked mesh (null: none).
  void SetMesh(std::shared_ptr<const BakedNavMesh> mesh);
  const std::shared_ptr<const BakedNavMesh>& mesh() const;
  bool hasMesh() const { return mesh() != nullptr; }

  // ---- Queries (all false without a mesh)
  // The nearest point of the mesh within `maxDistance` of `pos`.
  bool SamplePosition(const Vec3& pos, float maxDistance, NavMeshHit& hit) const;
  // A path between the mesh points nearest `from` and `to`; true for a
  // complete or partial path.
  bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;
  // Walks the mesh surface from `from` toward `to`: true when an edge of the
  // mesh stops it first (`hit` is where), false when `to` is reached.
  bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) const;

  // ---- Crowd
  // One crowd step of `dt` game seconds; OnAfterUpdate calls it each frame.
  void Simulate(float dt);
  std::size_t agentCount() const;      // enabled agents
  std::size_t crowdAgentCount() const; // of those, the ones on the mesh
  // Every crowd agent's whole state, clocks and neighbours included, as
  // bytes: two crowds stepped alike read the same (checks of spared work).
  std::vector<unsigned char> CrowdState() const;

  // ---- WorldSystem
  void OnAfterUpdate() override;
  void OnSceneLoaded(Scene& scene) override;

 private:
  friend class NavMeshAgent;
  void Register(NavMeshAgent& a);
  void Unregister(NavMeshAgent& a);
  // Puts the agent in the crowd if it is not; false when it is off the mesh.
  bool EnsurePlaced(NavMeshAgent& a, bool warn = true);
  bool AgentSetDestination(NavMeshAgent& a, const Vec3& target);
  // Moves the end of the agent's valid path to `snapped` when it is near the
  // old end and reachable from it over the mesh; false when a search is needed.
  bool SlideDestination(NavMeshAgent& a, const Vec3& snapped);
  bool AgentWarp(NavMeshAgent& a, const Vec3& pos);
  void AgentResetPath(NavMeshAgent& a);
  void AgentMove(NavMeshAgent& a, const Vec3& offset);
  float AgentRemainingDistance(const NavMeshAgent& a) const;
  bool AgentPathPending(const NavMeshAgent& a) const;
  bool AgentHasPath(const NavMeshAgent& a) const;
  NavMeshPathStatus AgentPathStatus(const NavMeshAgent& a) const;

  // The first-use bake (see autoBake).
  void BakeIfNeeded() const;

  struct Impl;
  World& world_;
  mutable bool baked_ = false;  // a bake or SetMesh has happened
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
