#pragma once
// One body collider of an own soldier: scales each hit by its multiplier and
// passes it to the soldier's health. It takes the own soldiers' bullet
// record and the plain float of every other weapon (the player's shots,
// melee, explosions), which arrives with no attacker.
#include "ai/bulletinfo.h"
#include "platform/engine/component.h"

namespace eng {
class Rigidbody;
}

namespace TarvokAI {

class HealthManager;

class HitBox : public eng::Component {
  SORTIE_COMPONENT(HitBox, eng::Component)
 public:
  float damageMultiplyer = 1;
  eng::Vec3 addForceVector{0, 0, 0};
  eng::Ref<eng::Rigidbody> myRigidBody;
  eng::Ref<HealthManager> myScript;
  bool canDoSingleHealthBoxDamage = true;
  int hitBy = 0;
  float damageTakenThisFrame = 0;

  void Awake() override;
  void Damage(const bulletinfo& info);
  void Damage(float amount);
  // A tactical soldier's bullet names its shooter before its "Damage".
  void RecordhitByEnemyID(int id) { hitBy = id; }

 private:
  eng::Routine ForgetDamage(float amount);
};

}  // namespace TarvokAI
