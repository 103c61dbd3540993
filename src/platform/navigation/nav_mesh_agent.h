#pragma once
// An agent that walks its object over the world's navigation mesh. All agents
// of a world share one crowd, so they steer around each other.
//
// The crowd steps once a frame after Update (NavigationSystem::OnAfterUpdate)
// with the frame's game time: an agent stands still while the game is paused.
// When updatePosition is on the agent moves its object (and follows it when
// other code moves the object: small moves slide along the mesh, larger ones
// teleport the agent); when updateRotation is on it turns the object toward
// its motion at angularSpeed.
//
// An agent that cannot be placed on the mesh (none baked, or nothing within
// reach of its object) reports isOnNavMesh false, refuses destinations and
// leaves its object alone; it tries again when its object moves or a new mesh
// is baked.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/navigation/nav_types.h"

namespace eng {

class NavigationSystem;

class NavMeshAgent : public Component {
  SORTIE_COMPONENT(NavMeshAgent, eng::Component)
 public:
  // Scene-set values.
  float speed = 3.5f;            // top speed, m/s
  float angularSpeed = 120.0f;   // turn rate, degrees/s
  float acceleration = 8.0f;     // m/s^2, both speeding up and braking
  float stoppingDistance = 0.0f; // stops this far (along the path) from the destination
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;       // the object's origin sits this far above the mesh
  bool autoBraking = true;       // slow down to stop at the stopping distance
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;        // brake and hold, keeping the path
  // Avoidance of other agents: 0 none, 1 low, 2 medium, 3 good, 4 high quality
  // (about a third more crowd time than good).
  int obstacleAvoidanceType = 3;

  // Plans a path to the point of the mesh nearest `target`. False when the
  // agent is off the mesh or no mesh is near the target.
  bool SetDestination(const Vec3& target);
  // The destination on the mesh; the agent's own position without one.
  Vec3 destination() const;
  // Distance left along the path: 0 without a path, infinity while off the mesh.
  float remainingDistance() const;
  bool pathPending() const;
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const;
  Vec3 velocity() const;
  Vec3 desiredVelocity() const;  // where steering and avoidance want to go
  // Teleports onto the mesh near `pos` and drops the path. False (and the
  // agent is off the mesh) when nothing is near.
  bool Warp(const Vec3& pos);
  void ResetPath();
  // Moves by `offset`, sliding along the mesh (for root motion).
  void Move(const Vec3& offset);
  bool isOnNavMesh() const;
  // The simulated position (the object's position when updatePosition is on).
  Vec3 nextPosition() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  enum class Placement : std::uint8_t { Pending, OnMesh, OffMesh };

  NavigationSystem* system_ = nullptr;
  int crowdIndex_ = -1;
  Placement placement_ = Placement::Pending;
  bool hasDestination_ = false;
  bool warnedOffMesh_ = false;
  Vec3 destination_{0, 0, 0};
  double plannedAt_ = -1e9;  // game time of the last path search for the destination
  Vec3 position_{0, 0, 0};  // simulated (on the mesh)
  Vec3 velocity_{0, 0, 0};
  Vec3 desired_{0, 0, 0};
  Vec3 written_{0, 0, 0};   // the object position the agent last set
  std::uint64_t writtenVersion_ = 0;
  std::uint64_t triedVersion_ = 0;  // transform version of the last failed placement
  // Crowd parameters last handed over, to skip unchanged updates.
  float appliedSpeed_ = -1, appliedAccel_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
  int appliedAvoidance_ = -2;  // the avoidance slot; -1 none
};

}  // namespace eng
