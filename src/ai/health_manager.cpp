/*
 * Takes hits off Health and, once it is used up, runs the death sequence a single time through
 * Damage. OnDeath tells the soldier, then its attacker, then the shared effect, crate, mission and
 * sound objects, skipping those that are absent. The body stays in the scene until the delayed
 * DestroyAfterDeath, so other code must go by isEnemyDead or dead() and not by the object's
 * existence.
 */
#include "ai/health_manager.h"

#include "ai/ai_wrapper_script.h"
#include "ai/alert.h"
#include "ai/base_enemy.h"
#include "ai/crate_spawner.h"
#include "ai/enemy_movement.h"
#include "ai/target_id.h"
#include "ai/target_manager.h"
#include "core/sound_manager.h"
#include "mission/game_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "ui/distortion_effect.h"

namespace TarvokAI {

void HealthManager::Awake() {
  if (!enemyManager) enemyManager = GetComponent<BaseEnemy>();
}

void HealthManager::Start() {
  // A hit taken before the first frame stays taken.
  if (!hitTaken_) Health = static_cast<float>(TotalHealth);
}

void HealthManager::Damage(const bulletinfo& info) {
  // The doubling comes on top of the hit box's multiplier: 10 damage at a multiplier of 1.5
  // arrives as 15 and costs 30.
  const float taken = 2 * info.damage;
  hitTaken_ = true;
  Health -= taken;
  if (ShowLogs) eng::log::Debug("Damage Taken ", taken);
  if (Health > 0 || once) return;
  // Marked first: nothing the death sets off may count it again.
  once = true;
  OnDeath(info);
}

void HealthManager::OnDeath(const bulletinfo& info) {
  BaseEnemy* self = enemyManager.get();
  // Set before the calls below, so whatever they reach already sees this soldier as dead.
  if (self) self->isEnemyDead = true;
  AIWrapperScript::ChangeLayers(&gameObject(), 0);
  // Out of every soldier's choice of targets.
  if (TargetID* id = GetComponent<TargetID>()) id->SetEnabled(false);
  if (self) self->OnEnemyDeath();
  if (eng::SceneObject* fx = EffectOnZeroHealth.get()) fx->SetActive(true);
  // Plain damage has no attacker, and a dead or self-inflicting one needs no new target. The old
  // target is cleared in all three places before GetTargetToReach, so none of them still points at
  // this body.
  if (BaseEnemy* attacker = info.attacker.get(); attacker && attacker != self && !attacker->isEnemyDead) {
    if (EnemyMovement* legs = attacker->enemyMovement.get()) legs->Movetarget.Reset();
    if (TargetManager* aim = attacker->targetManager.get()) aim->targetTransform.Reset();
    if (Alert* a = attacker->alert.get()) a->Target.Reset();
    attacker->GetTargetToReach();
  }
  Invoke("DestroyAfterDeath", destroyDelay);
  // The effect is shared by all deaths; while it plays for one, a second death does not move it.
  if (distortion_effect* fx = distortion_effect::Instance.get(); fx && !fx->isActive) {
    fx->transform().SetPosition(transform().position());
    fx->playEffect();
  }
  if (CrateSpawner* crate = CrateSpawner::instance.get()) crate->SetCratePosition(&gameObject());
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) {
    gm->totalKilledEnemies += 1;
    gm->SetEnemyCounter(0);
  }
  if (SoundManagerScript* s = SoundManagerScript::Instance.get()) s->TriggerAtEnemyKillVO();
}

void HealthManager::DestroyAfterDeath() { gameObject().world().Destroy(&gameObject()); }

SORTIE_REGISTER(HealthManager, SORTIE_FIELD(TotalHealth), SORTIE_FIELD(Health), SORTIE_FIELD(EffectOnZeroHealth),
                SORTIE_FIELD(enemyManager), SORTIE_FIELD(once), SORTIE_FIELD(ShowLogs), SORTIE_FIELD(destroyDelay),
                // A plain amount reaching the health upward from a hit box has been taken there already.
                DamageOp<HealthManager>(&HealthManager::Damage, nullptr), SORTIE_OP(DestroyAfterDeath))

}  // namespace TarvokAI
