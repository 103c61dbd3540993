#pragma once
// The enemy aircraft's pilot. It flies its FlightSystem on autopilot around
// a battle centre: patrolling (along its patrol route, when it has a
// waypoint follower), locking onto an object of its target tags, making
// attack runs at it through its weapon launcher, turning away after a pass
// and back into the attack, and returning to the centre whenever it strays
// farther than FlyDistance from it.
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/component.h"

class FlightSystem;

namespace AirStrike {

// Where the air battle is fought; with FixedFloor no aircraft aims below it.
class BattleCenter : public eng::Component {
  SORTIE_COMPONENT(BattleCenter, eng::Component)
 public:
  bool FixedFloor = false;
};

enum class AIState { Idle = 0, Patrol = 1, Attacking = 2, TurnPosition = 3 };
enum class TargetBehavior { Static = 0, Moving = 1, Flying = 2 };

class AIController : public eng::Component {
  SORTIE_COMPONENT(AIController, eng::Component)
 public:
  std::vector<std::string> TargetTag;
  eng::Ref<eng::SceneObject> Target;
  float TimeToLock = 0;
  float AttackDirection = 0.5f;
  float DistanceLock = std::numeric_limits<float>::max();
  float DistanceAttack = 300;
  eng::Ref<BattleCenter> CenterOfBattle;
  eng::Vec3 BattlePosition{0, 0, 0};
  float FlyDistance = 1000;
  AIState AIstate = AIState::Patrol;
  int WeaponSelected = 0;
  int AttackRate = 80;
  float timestatetemp = 0;
  float timetolockcount = 0;
  eng::Ref<FlightSystem> flight;
  bool attacking = false;
  eng::Vec3 directionTurn{0, 0, 0};
  TargetBehavior targetHavior = TargetBehavior::Static;
  eng::Vec3 targetpositionTemp{0, 0, 0};
  float dot = 0;

  void Start() override;
  void Update() override;

  // The firing rule at a position: false when the nose is off it within range.
  bool ShootTarget(const eng::Vec3& at);
  void TurnPosition();
  void GoToCenter();

 private:
  void SetState(AIState s);
  void PickWeapon();
  void Patrol();
  float Now() const;
};

}  // namespace AirStrike
