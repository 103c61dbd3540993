/*
 * Ties the components of one soldier together: Start finds and initialises them, Update and
 * LateUpdate drive their steps, and OnEnemyDeath passes the death on to them. The components hold
 * a pointer back to this object and exchange state through it, such as isEnemyInsight, which the
 * sight test writes and the movement code reads. Nothing is stepped before Start has finished or
 * once isEnemyDead is set. Each component is optional and is checked for null before use.
 */
#include "ai/base_enemy.h"

#include "ai/ai_animator.h"
#include "ai/ai_manager.h"
#include "ai/alert.h"
#include "ai/enemy_movement.h"
#include "ai/gun_manager.h"
#include "ai/inventrory.h"
#include "ai/target_id.h"
#include "ai/target_manager.h"
#include "platform/engine/log.h"
#include "platform/kits/soldier_teams.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace TarvokAI {

void BaseEnemy::Start() {
  // References already set are kept; only empty ones are looked up. All lookups come before the
  // first Init, so an Init that reaches a sibling through the owner finds it.
  if (!gunManager) gunManager = GetComponent<GunManager>();
  if (!enemyMovement) enemyMovement = GetComponent<EnemyMovement>();
  if (!aiAnimator) aiAnimator = GetComponent<AIAnimator>();
  if (!targetManager) targetManager = GetComponent<TargetManager>();
  if (!alert) alert = GetComponent<Alert>();
  if (!targetID) targetID = GetComponent<TargetID>();
  if (!inventrory) inventrory = GetComponent<Inventrory>();
  if (aiAnimator) aiAnimator->Init();
  if (enemyMovement) enemyMovement->Init(*this);
  if (alert) alert->Init(*this);
  if (gunManager) gunManager->Init(*this);
  if (targetManager) targetManager->Init(*this);
  if (inventrory) inventrory->Init(*this);
  started_ = true;
  // Tactical soldiers of the other side (the player's companions) fight it too.
  const int side = targetID && targetID->GroupID == 0 ? eng::kPlayerTeam : eng::kEnemyTeam;
  // GroupID 0 joins the player's team; any other group, or a soldier without an identity, joins
  // the enemy team. OnEnemyDeath takes the entry out again.
  gameObject().world().Sys<eng::SoldierRegistry>().AddOther(gameObject(), side);
  // A soldier that starts with its gun in hand is armed at once (firing,
  // detection and aiming on), as one is 0.5 s after a pickup.
  if (gunManager && gunManager->HaveWeapon && inventrory) inventrory->WeaponPicked();
}

eng::SceneObject* BaseEnemy::CurrentTarget() const {
  const EnemyMovement* legs = enemyMovement.get();
  return legs ? legs->Movetarget.get() : nullptr;
}

void BaseEnemy::Update() {
  if (!started_ || isEnemyDead) return;
  if (!AI_Manager::inst) {
    eng::log::Error("<color=red>AI Manager</color> is not Configured! <color=blue>for more info Read Documentation.</color>");
    return;
  }
  // The legs go first because they may choose the target that the sight test then reads. The gun
  // follows with this frame's firing state, and a target found by detection at the end gets its
  // first sight test in the next frame.
  if (EnemyMovement* legs = enemyMovement.get()) legs->Step();
  CheckLineOfSight();
  if (GunManager* gun = gunManager.get()) gun->Step();
  if (Alert* a = alert.get()) a->Step();
}

void BaseEnemy::LateUpdate() {
  if (!started_ || isEnemyDead) return;
  if (TargetManager* aim = targetManager.get()) aim->AimStep();
}

void BaseEnemy::CheckLineOfSight() {
  eng::SceneObject* target = CurrentTarget();
  if (!target) return;
  // Without an Eyes object the ray starts 1.6 above the soldier's origin.
  const eng::Vec3 from = Eyes ? Eyes->transform().position() : transform().position() + eng::Vec3(0, 1.6f, 0);
  const eng::Vec3 to = target->transform().position() + eng::Vec3(0, kSightRaise, 0);
  eng::RaycastHit hit;
  if (!eng::Physics::Linecast(from, to, hit, TargetLayer)) return;  // nothing hit: the last answer stands
  // A soldier's body, a pickup, or the player's own collider.
  const bool seen = hit.object && (hit.object->CompareTag("pickups") || hit.object->CompareTag("HitBox") ||
                                   hit.object->CompareTag("Player"));
  // An untagged obstacle in the way clears the flag. The distance runs from the eyes to the raised
  // target point, not to the hit, and must be below the limit: with maxDistance 20, a target at
  // exactly 20 is out of sight.
  isEnemyInsight = seen && eng::Distance(from, to) < maxDistance;
}

void BaseEnemy::GetTargetToReach() {
  AI_Manager* manager = AI_Manager::inst.get();
  EnemyMovement* legs = enemyMovement.get();
  if (!manager || !legs) return;
  if (gunManager && gunManager->HaveWeapon) {
    // SetTarget ignores null, so when the manager has nothing to offer the old target stays, and a
    // soldier without one asks again on its next step.
    legs->SetTarget(manager->GetTargetlowPriority(targetID.get()));
    return;
  }
  // The short stopping distance brings an unarmed soldier right up to the pickup.
  if (eng::NavMeshAgent* agent = legs->agent.get()) agent->stoppingDistance = 0.1f;
  legs->SetTarget(manager->GetAllPickables());
}

// Does not set isEnemyDead, the flag that ends Update and LateUpdate; that has to be set
// separately.
void BaseEnemy::OnEnemyDeath() {
  if (auto* soldiers = gameObject().world().FindSys<eng::SoldierRegistry>()) soldiers->RemoveOther(gameObject());
  if (GunManager* gun = gunManager.get()) gun->OnCharacterDeath();
  if (EnemyMovement* legs = enemyMovement.get()) legs->OnCharacterDeath();
  if (TargetManager* aim = targetManager.get()) aim->OnCharacterDeath();
  if (Alert* a = alert.get()) a->OnCharacterDeath();
  if (AIAnimator* anim = aiAnimator.get()) anim->Anims_Death();
}

SORTIE_REGISTER(BaseEnemy, SORTIE_FIELD(minDistance), SORTIE_FIELD(maxDistance), SORTIE_FIELD(Eyes),
                SORTIE_FIELD(TargetLayer), SORTIE_FIELD(isEnemyInsight), SORTIE_FIELD(DistanceFrmEnemy),
                SORTIE_FIELD(isEnemyDead), SORTIE_FIELD(gunManager), SORTIE_FIELD(enemyMovement),
                SORTIE_FIELD(aiAnimator), SORTIE_FIELD(targetManager), SORTIE_FIELD(alert), SORTIE_FIELD(targetID),
                SORTIE_FIELD(inventrory), SORTIE_OP(GetTargetToReach), SORTIE_OP(OnEnemyDeath))

}  // namespace TarvokAI
