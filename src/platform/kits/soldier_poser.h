#pragma once
// Poses a low-poly soldier (primitive parts on child objects) from its
// Animator: legs swing with "Speed", the body drops with "Crouch", the gun
// comes up with "Aim" and tilts while "Reload", a "Hit" jolts the torso, and
// the death states ("Die0" falls backward, "Die1" forward) lay the body down,
// and each shot of the soldier's SoldierGun kicks the gun back and the torso
// with it.
// The pieces are found by name under `model` (the soldier's first child "Model"
// when unset): "Torso", "Head", "Gun", "LegL", "LegR", "ArmL", "ArmR";
// missing pieces are skipped. An arm with an "Elbow" child, and a gun with
// "HandR" / "HandL" children, is bent to hold the gun: upper arm and forearm
// (each `upperArm` / `forearm` long, hanging along -Y at rest) reach for the
// hand point, the elbow bending outward and down.
#include "platform/engine/component.h"

namespace eng {

class Animator;
class SoldierGun;

class SoldierPoser : public Component {
  SORTIE_COMPONENT(SoldierPoser, eng::Component)
 public:
  Ref<SceneObject> model;
  float stride = 35;      // leg swing, degrees
  float crouchDrop = 0.45f;
  float fallTime = 0.6f;  // seconds to lie down
  float upperArm = 0.28f;
  float forearm = 0.3f;
  float kickBack = 0.07f;  // how far a shot throws the gun back

  void Start() override;
  void LateUpdate() override;

 private:
  struct Part {
    Ref<SceneObject> obj;
    Vec3 pos{0, 0, 0};
    Quat rot{1, 0, 0, 0};
  };
  Part Take(const char* name);
  Part TakeUnder(const Part& parent, const char* name) const;
  // Turns `arm` and its elbow so the hand reaches `target` (model space).
  void Reach(Part& arm, Part& elbow, const Vec3& target, float side);
  Animator* animator_ = nullptr;
  SoldierGun* gunComponent_ = nullptr;
  Part model_, torso_, head_, gun_, legL_, legR_, armL_, armR_, elbowL_, elbowR_, handL_, handR_;
  int shotsSeen_ = 0;
  float kick_ = 0;
  float phase_ = 0;
  float crouch_ = 0;
  float aim_ = 0;
  bool ready_ = false;
};

}  // namespace eng
