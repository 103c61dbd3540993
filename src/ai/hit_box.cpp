/*
 * Scales a hit, adds it to a running sum for the frame and passes it on to HealthManager. The
 * plain float form is wrapped in a record and sent through the record form, so the multiplier
 * applies once either way.
 */
#include "ai/hit_box.h"

#include "ai/health_manager.h"
#include "platform/physics/rigidbody.h"

namespace TarvokAI {

void HitBox::Awake() {
  if (!myRigidBody) myRigidBody = GetComponent<eng::Rigidbody>();
}

void HitBox::Damage(const bulletinfo& hit) {
  HealthManager* health = myScript.get();
  if (!health) return;
  bulletinfo info = hit;
  info.damage *= damageMultiplyer;
  if (!info.hitter) info.hitter = &gameObject();
  damageTakenThisFrame += info.damage;
  StartCoroutine(ForgetDamage(info.damage));
  health->Damage(info);
}

void HitBox::Damage(float amount) {
  bulletinfo info;
  info.damage = amount;
  Damage(info);
}

eng::Routine HitBox::ForgetDamage(float amount) {
  co_await eng::NextFrame();
  // Each hit takes back its own amount instead of zeroing the sum: after hits of 10 and 15 it goes
  // from 25 to 15 to 0.
  damageTakenThisFrame -= amount;
}

namespace {
using RecordDamage = void (HitBox::*)(const bulletinfo&);
using FloatDamage = void (HitBox::*)(float);
}  // namespace

SORTIE_REGISTER(HitBox, SORTIE_FIELD(damageMultiplyer), SORTIE_FIELD(addForceVector), SORTIE_FIELD(myRigidBody),
                SORTIE_FIELD(myScript), SORTIE_FIELD(canDoSingleHealthBoxDamage), SORTIE_FIELD(hitBy),
                SORTIE_FIELD(damageTakenThisFrame), SORTIE_OP(RecordhitByEnemyID),
                DamageOp<HitBox>(static_cast<RecordDamage>(&HitBox::Damage), static_cast<FloatDamage>(&HitBox::Damage)))

}  // namespace TarvokAI
