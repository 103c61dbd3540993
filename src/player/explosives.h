#pragma once
// What lies in a level and blows up.
//
// LandMineHandler: a mine (tag "LandMine", a trigger collider). The player
// stepping on it sets it off: `onCollisionExplosion` where it lies, the
// explosion shake of the view, the mine gone and 80 damage to the player.
// Shot or caught in a blast it loses hit points (`damage`, 50: two bullets
// of 25) and at 0 goes off as `landMineDestroyedExplosion`. Either
// explosion hurts the enemies in reach like a grenade's.
//
// ExplosiveBarrel: a barrel that takes "Damage" (shots, blasts) on its own
// hit points and at 0 goes off once: `explosion` where it stands, the intact
// barrel (`intact`) hidden and the wreck (`wreck`, whose ObjToExplodeScript
// lights its fire and smoke) shown.
//
// ObjToExplodeScript: when its object becomes active, activates every
// `objToEnableOnStart`.
#include <vector>

#include "platform/engine/component.h"

class LandMineHandler : public eng::Component {
  SORTIE_COMPONENT(LandMineHandler, eng::Component)
 public:
  static constexpr float kStepDamage = 80;

  float damage = 50;  // the mine's own hit points
  eng::Ref<eng::SceneObject> landMineDestroyedExplosion;  // template
  eng::Ref<eng::SceneObject> onCollisionExplosion;        // template
  bool isDroneFireSFX = false;  // a drone's explosive: stepping on it does nothing

  void OnTriggerEnter(eng::Collider& other) override;
  void DoDamage(float amount);
  bool spent() const { return spent_; }

 private:
  void GoOff(const eng::Ref<eng::SceneObject>& explosion);
  bool spent_ = false;
};

class ExplosiveBarrel : public eng::Component {
  SORTIE_COMPONENT(ExplosiveBarrel, eng::Component)
 public:
  float health = 50;
  eng::Ref<eng::SceneObject> explosion;  // template
  eng::Ref<eng::SceneObject> intact;     // the barrel as it stands (this object's body)
  eng::Ref<eng::SceneObject> wreck;      // shown when it has gone off

  void Damage(float amount);
  bool exploded() const { return exploded_; }

 private:
  bool exploded_ = false;
};

class ObjToExplodeScript : public eng::Component {
  SORTIE_COMPONENT(ObjToExplodeScript, eng::Component)
 public:
  std::vector<eng::Ref<eng::SceneObject>> objToEnableOnStart;
  void OnEnable() override;
};
