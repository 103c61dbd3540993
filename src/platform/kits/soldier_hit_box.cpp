/*
 * Passes damage on one body part to the soldier's SoldierHealth, scaled by damageMultiplier.
 * Direct damage goes through at once, while explosion damage joins the health's pending sum.
 * RecordhitByEnemyID has to come before the damage it belongs to, because that damage may already
 * kill.
 */
#include "platform/kits/soldier_hit_box.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/kits/soldier_health.h"
#include "platform/physics/rigidbody.h"

namespace eng {

void SoldierHitBox::Awake() {
  if (!myScript) myScript.Reset(GetComponentInParent<SoldierHealth>());
}

void SoldierHitBox::LateUpdate() {
  damageTakenThisFrame = 0;
}

void SoldierHitBox::Damage(float amount) {
  SoldierHealth* h = myScript.get();
  // Without a health component the hit is not counted in damageTakenThisFrame either.
  if (!h) return;
  const float d = amount * damageMultiplier;
  damageTakenThisFrame += d;
  h->Damage(d);
}

void SoldierHitBox::ApplyDamage(float amount, float force, const Vec3& direction) {
  Damage(amount);
  // Pushed after the damage: if the hit kills into a rag-doll, the bodies are no longer kinematic
  // by now and the impulse can move them.
  if (Rigidbody* rb = GetComponentInParent<Rigidbody>()) rb->AddForce(direction * force, ForceMode::Impulse);
}

void SoldierHitBox::RecordhitByEnemyID(int id) {
  log::Debug("hit Recorded : ", id);
  hitBy = id;
  if (SoldierHealth* h = myScript.get()) h->hitBy = id;
}

void SoldierHitBox::ExplosionDamage(float amount) {
  if (!canDoSingleHealthBoxDamage || !(amount > 0)) return;
  const float d = amount * damageMultiplier;
  damageTakenThisFrame += d;
  if (SoldierHealth* h = myScript.get()) h->AddSpreadDamage(d);
}

SORTIE_REGISTER(SoldierHitBox, SORTIE_FIELD(damageMultiplier), SORTIE_FIELD(myScript),
                SORTIE_FIELD(canDoSingleHealthBoxDamage), SORTIE_FIELD(hitBy), SORTIE_OP(Damage),
                ::eng::reflect::Op("ApplyDamage", static_cast<void (SoldierHitBox::*)(float)>(&SoldierHitBox::ApplyDamage)),
                SORTIE_OP(RecordhitByEnemyID), SORTIE_OP(ExplosionDamage))

}  // namespace eng
