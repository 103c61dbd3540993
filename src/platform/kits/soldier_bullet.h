#pragma once
// A tactical soldier's bullet: flies along its forward at `speed`, stepping
// a ray each frame; it passes through the shooter and the shooter's own side
// (soldiers of the same team, and the player for team 0), and what it hits
// gets, upward from the collider hit, the named message
// "RecordhitByEnemyID" with the shooter's id and then "Damage" with the
// damage. A hit on the player also calls playerHitHook first (the damage
// indicator hangs on it). The bullet draws its own tracer (a LineRenderer on
// its object, from where it was to where it is) and is gone after a hit or
// after maxLifeTime.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/world_static.h"
#include "platform/physics/layers.h"

namespace eng {

class SoldierBullet : public Component {
  SORTIE_COMPONENT(SoldierBullet, eng::Component)
 public:
  float speed = 90;
  float damage = 40;
  float maxLifeTime = 2;
  float bulletForce = 60;  // impulse on a hit rigid body
  float tracerLength = 3;  // longest tracer streak
  LayerMask layerMask = kDefaultRaycastLayers;
  Ref<SceneObject> impactEffect;  // template created where it hits scenery (optional)
  float impactEffectLife = 0.6f;

  // Set by the gun that fires it.
  int shooterId = -1;
  int team = -1;
  Ref<SceneObject> shooter;

  // Called when a bullet hits the player (the object tagged "Player" or one
  // of its children), before the damage: (player object, shooter or null).
  // One per world, so a hook set for one run never fires in another.
  static inline WorldStatic<std::function<void(SceneObject& player, SceneObject* shooter)>> playerHitHook;

  void Start() override;
  void Update() override;

  // One step of `distance`: true when it hit something (and is done).
  bool Step(float distance);
  bool done() const { return done_; }

 private:
  bool Friendly(SceneObject& hit) const;
  void Hit(SceneObject& hitObject, const Vec3& point, const Vec3& normal);
  Vec3 tail_{0, 0, 0};
  bool started_ = false;
  bool done_ = false;
};

}  // namespace eng
