#pragma once
// One body part of a tactical soldier: a collider's object tagged "HitBox"
// (or "Headshot" for the head) on the enemy layer, feeding the soldier's
// SoldierHealth with damage times damageMultiplier.
//
// Entries: the named message "Damage" (float), "ApplyDamage" (float) and
// ApplyDamage(amount, force, direction), which also pushes the part's rigid
// body; "RecordhitByEnemyID" (int), which the soldiers' bullets send before
// their "Damage", attributes the hit to that shooter id. Spread damage
// (ExplosionDamage) adds up over the soldier's parts and reaches the health
// once per frame through its single-hit path.
#include "platform/engine/component.h"

namespace eng {

class SoldierHealth;
class Rigidbody;

class SoldierHitBox : public Component {
  SORTIE_COMPONENT(SoldierHitBox, eng::Component)
 public:
  float damageMultiplier = 1;
  Ref<SoldierHealth> myScript;  // found in the parents when not set
  // Spread damage on this part takes the single-hit path (off: ignored).
  bool canDoSingleHealthBoxDamage = true;
  int hitBy = -1;
  float damageTakenThisFrame = 0;  // what this part took in the current frame

  void Awake() override;
  void LateUpdate() override;

  void Damage(float amount);
  void ApplyDamage(float amount) { Damage(amount); }
  void ApplyDamage(float amount, float force, const Vec3& direction);
  void RecordhitByEnemyID(int id);
  void ExplosionDamage(float amount);
};

}  // namespace eng
