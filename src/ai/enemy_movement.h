#pragma once
// The own soldier's legs: walks to its move target over the navigation mesh,
// keeps inside its firing band (run in beyond maxDistance, back away inside
// the band's middle, stand and fire in between) and turns its body toward a
// target it can see.
#include <vector>

#include "platform/engine/component.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace TarvokAI {

class BaseEnemy;

class EnemyMovement : public eng::Component {
  SORTIE_COMPONENT(EnemyMovement, eng::Component)
 public:
  eng::Ref<eng::SceneObject> patrolRoute;
  std::vector<eng::Ref<eng::SceneObject>> waypoints;  // the route's children, collected at start
  float rotationSpeed = 5;
  int CharacterSpeed = 5;
  float characterSpeed = 5;
  float maxDelay = 0.5f;
  int locationIndex = 0;
  float currentDelay = 0;
  bool StartRandomly = false;
  bool onceRandom = false;
  eng::Ref<eng::SceneObject> NewPosition;
  eng::Ref<eng::NavMeshAgent> agent;
  bool Idle = false;
  eng::Ref<eng::SceneObject> Movetarget;
  bool InitializedAI = false;
  int forwardMove = 0;  // -1 back away, 0 stand, +1 run forward
  eng::Vec3 targetlastPosition{0, 0, 0};
  eng::Vec3 CurrentPosiion{0, 0, 0};
  eng::Vec3 LastReachedPosition{0, 0, 0};
  bool ShowLogs = true;

  // Started by BaseEnemy: collects the route, sets the agent's speed.
  void Init(BaseEnemy& owner);
  // The soldier's frame step for its legs.
  void Step();

  void SetTarget(eng::SceneObject* t);
  void FaceToTarget();
  void SetToOrignalTarget();
  void GoToDestination(const eng::Vec3& p);
  float DistancefrmTarget(const eng::Vec3& p) const;
  void OnCharacterDeath();

  // The band decision: +1 beyond maxDistance, -1 nearer than the band's
  // middle, else 0.
  static int BandDecision(float distance, float minDistance, float maxDistance);

 private:
  void ApplyBehaviour(int move, bool log);
  void TurnTowardTarget();
  BaseEnemy* owner_ = nullptr;
  int lastLogged_ = 2;  // no behaviour logged yet
};

}  // namespace TarvokAI
