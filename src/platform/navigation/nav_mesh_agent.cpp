/*
 * Passes the agent's calls to its world's NavigationSystem through system_, and answers for itself
 * while that pointer is null: false, an infinite distance, an Invalid path or zero velocity.
 * OnEnable registers the agent; OnDisable unregisters it and clears the pointer. Velocities and
 * position are read from cached fields only while isOnNavMesh holds.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <limits>

#include "platform/engine/world.h"
#include "platform/navigation/navigation_system.h"

namespace eng {

void NavMeshAgent::OnEnable() { gameObject().world().Sys<NavigationSystem>().Register(*this); }

// With the pointer cleared, later calls take their null fallback and a second disable does
// nothing.
void NavMeshAgent::OnDisable() {
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

bool NavMeshAgent::SetDestination(const Vec3& target) { return system_ && system_->AgentSetDestination(*this, target); }

Vec3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : nextPosition(); }

float NavMeshAgent::remainingDistance() const {
  return system_ ? system_->AgentRemainingDistance(*this) : std::numeric_limits<float>::infinity();
}

bool NavMeshAgent::pathPending() const { return system_ && system_->AgentPathPending(*this); }
bool NavMeshAgent::hasPath() const { return system_ && system_->AgentHasPath(*this); }
NavMeshPathStatus NavMeshAgent::pathStatus() const {
  return system_ ? system_->AgentPathStatus(*this) : NavMeshPathStatus::Invalid;
}
Vec3 NavMeshAgent::velocity() const { return isOnNavMesh() ? velocity_ : Vec3(0); }
Vec3 NavMeshAgent::desiredVelocity() const { return isOnNavMesh() ? desired_ : Vec3(0); }

bool NavMeshAgent::Warp(const Vec3& pos) { return system_ && system_->AgentWarp(*this, pos); }

void NavMeshAgent::ResetPath() {
  if (system_) system_->AgentResetPath(*this);
}

void NavMeshAgent::Move(const Vec3& offset) {
  if (system_) system_->AgentMove(*this, offset);
}

// Needs all three: a system, a crowd slot and a finished placement.
bool NavMeshAgent::isOnNavMesh() const { return system_ && crowdIndex_ >= 0 && placement_ == Placement::OnMesh; }

// Off the mesh this is the object's position lowered by baseOffset: an object at y = 3 with an
// offset of 1 gives y = 2, the height of the mesh under it.
Vec3 NavMeshAgent::nextPosition() const {
  return isOnNavMesh() ? position_ : transform().position() - Vec3(0, baseOffset, 0);
}

// Only the scene-set values are registered; placement, path and crowd state are not.
SORTIE_REGISTER(NavMeshAgent, SORTIE_FIELD(speed), SORTIE_FIELD(angularSpeed), SORTIE_FIELD(acceleration),
                SORTIE_FIELD(stoppingDistance), SORTIE_FIELD(radius), SORTIE_FIELD(height), SORTIE_FIELD(baseOffset),
                SORTIE_FIELD(autoBraking), SORTIE_FIELD(updatePosition), SORTIE_FIELD(updateRotation),
                SORTIE_FIELD(isStopped), SORTIE_FIELD(obstacleAvoidanceType), SORTIE_OP(ResetPath))

}  // namespace eng
