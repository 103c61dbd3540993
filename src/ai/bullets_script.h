#pragma once
// An own soldier's bullet: flies along its forward axis by ray steps, hurts
// what it hits and leaves an effect. A collider tagged hitEffectTag gets the
// named message damageMethodName: with the bullet record when it is an own
// soldier's hit box, with the damage as a float otherwise (a tactical
// soldier's hit box). The player (a collider tagged "Player"), whose damage
// entry takes a plain amount, gets the float too. A soldier of the
// shooter's own side (same GroupID) stops the bullet unharmed.
#include <string>

#include "ai/bulletinfo.h"
#include "platform/engine/component.h"
#include "platform/physics/layers.h"

namespace TarvokAI {

class BulletsScript : public eng::Component {
  SORTIE_COMPONENT(BulletsScript, eng::Component)
 public:
  std::string damageMethodName = "Damage";
  float speed = 1000;
  eng::LayerMask layerMask = eng::kDefaultRaycastLayers;
  float maxLifeTime = 3;
  bulletinfo data;
  float damage = 16;
  float bulletForce = 100;
  eng::Ref<eng::SceneObject> hitEffect;
  eng::Ref<eng::SceneObject> missEffect;
  float hitEffectDestroyTime = 1;
  float missEffectDestroyTime = 1;
  std::string hitEffectTag = "HitBox";
  float timeToDestroyAfterHitting = 0.5f;
  eng::Ref<eng::SceneObject> target;
  float homingTrackingSpeed = 3;
  float minDistToDetonate = 0.5f;

  static constexpr const char* kPlayerTag = "Player";

  void Start() override;
  void Update() override;

  void SetAsHoming(eng::SceneObject* t);
  void SetDistToDetonate(float x);
  // Delayed call at the end of the bullet's life.
  void RemoveBullet();

  bool hasHit() const { return hit_; }

 private:
  void StepForward(float dt);
  bool SameSide(const eng::SceneObject& hit) const;
  eng::Routine HitRoutine(eng::SceneObject* hitObject, eng::Vec3 point, eng::Vec3 normal);
  bool started_ = false;
  bool hit_ = false;
  float detonateSq_ = 0.25f;
};

}  // namespace TarvokAI
