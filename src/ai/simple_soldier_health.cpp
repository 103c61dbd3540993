/*
 * Subtracts each positive hit from health and, on the hit that brings it to 0 or below, runs the
 * whole death sequence: kill counters, voice-over, colliders off, body tipped over, delayed
 * removal.
 */
#include "ai/simple_soldier_health.h"

#include "core/sound_manager.h"
#include "mission/game_manager.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"

void SimpleSoldierHealth::Damage(float amount) {
  if (isDead || amount <= 0) return;
  health -= amount;
  if (health > 0) return;
  // Set before the reports, so that a further hit while the body still lies there returns at the
  // top and cannot count the kill again.
  isDead = true;
  if (GameManagerScript* gm = GameManagerScript::Instance) {
    gm->totalKilledEnemies += 1;
    gm->SetEnemyCounter(0);
    gm->SetDoubleKillCount();
  }
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerAtEnemyKillVO();
  for (eng::Collider* c : gameObject().GetComponentsInChildren<eng::Collider>()) c->SetEnabled(false);
  eng::Transform& t = transform();
  t.SetRotation(t.rotation() * eng::EulerDeg(-90, 0, 0));
  gameObject().world().Destroy(&gameObject(), removeAfter);
}

SORTIE_REGISTER(SimpleSoldierHealth, SORTIE_FIELD(health), SORTIE_FIELD(removeAfter), SORTIE_FIELD(isDead),
                SORTIE_OP(Damage))
