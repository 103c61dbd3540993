#pragma once
// Poses a low-poly soldier (primitive parts on child objects) from its
// Animator: legs swing with "Speed", the body drops with "Crouch", the gun
// comes up with "Aim" and tilts while "Reload", a "Hit" jolts the torso, and
// the death states ("Die0" falls backward, "Die1" forward) lay the body down.
// The pieces are found by name under `model` (the soldier's first child "Model"
// when unset): "Torso", "Head", "Gun", "LegL", "LegR", "ArmL", "ArmR";
// missing pieces are skipped.
#include "platform/engine/component.h"

namespace eng {

class Animator;

class SoldierPoser : public Component {
  SORTIE_COMPONENT(SoldierPoser, eng::Component)
 public:
  Ref<SceneObject> model;
  float stride = 35;      // leg swing, degrees
  float crouchDrop = 0.45f;
  float fallTime = 0.6f;  // seconds to lie down

  void Start() override;
  void LateUpdate() override;

 private:
  struct Part {
    Ref<SceneObject> obj;
    Vec3 pos{0, 0, 0};
    Quat rot{1, 0, 0, 0};
  };
  Part Take(const char* name);
  Animator* animator_ = nullptr;
  Part model_, torso_, head_, gun_, legL_, legR_, armL_, armR_;
  float phase_ = 0;
  float crouch_ = 0;
  float aim_ = 0;
  bool ready_ = false;
};

}  // namespace eng
