#pragma once
// The hub of an own soldier: finds its squad of components on the same
// object, starts them in order and runs their frame steps (movement, line of
// sight, firing, detection; aiming late in the frame).
#include "platform/engine/component.h"
#include "platform/physics/layers.h"

namespace TarvokAI {

class AIAnimator;
class Alert;
class EnemyMovement;
class GunManager;
class Inventrory;
class TargetID;
class TargetManager;

class BaseEnemy : public eng::Component {
  SORTIE_COMPONENT(BaseEnemy, eng::Component)
 public:
  float minDistance = 5;
  float maxDistance = 20;  // also the sight range
  eng::Ref<eng::SceneObject> Eyes;
  eng::LayerMask TargetLayer = eng::kDefaultRaycastLayers;
  bool isEnemyInsight = false;
  float DistanceFrmEnemy = 10;
  bool isEnemyDead = false;

  eng::Ref<GunManager> gunManager;
  eng::Ref<EnemyMovement> enemyMovement;
  eng::Ref<AIAnimator> aiAnimator;
  eng::Ref<TargetManager> targetManager;
  eng::Ref<Alert> alert;
  eng::Ref<TargetID> targetID;
  eng::Ref<Inventrory> inventrory;

  // Raised above a target's origin for the line of sight.
  static constexpr float kSightRaise = 0.7f;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // A target (armed) or a weapon pickup to walk to (unarmed).
  void GetTargetToReach();
  void OnEnemyDeath();

  // The line-of-sight test of this frame (needs a target).
  void CheckLineOfSight();
  // The target the soldier walks to, or null.
  eng::SceneObject* CurrentTarget() const;

 private:
  bool started_ = false;
};

}  // namespace TarvokAI
