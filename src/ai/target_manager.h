#pragma once
// Aiming: bends the spine so that the muzzle's forward axis points at the
// target, within per-axis limits, smoothed from frame to frame.
#include "platform/engine/component.h"

namespace TarvokAI {

class BaseEnemy;

class TargetManager : public eng::Component {
  SORTIE_COMPONENT(TargetManager, eng::Component)
 public:
  eng::Ref<eng::SceneObject> spineBone;
  eng::Ref<eng::SceneObject> bulletSpawnTransform;  // muzzle point
  eng::Ref<eng::SceneObject> targetTransform;
  eng::Vec3 maximumRotationAngles{40, 40, 50};  // degrees, per local axis
  float rotationSpeed = 5;
  float minDistToAim = 1;
  int maxIterations = 2;
  float minAngle = 5;
  bool stopForCover = false;
  bool isEnabled = false;
  eng::Vec3 tempSpineLocalEulerAngles{0, 0, 0};
  eng::Quat spineRotationLastFrame{1, 0, 0, 0};
  eng::Quat targetRot{1, 0, 0, 0};
  bool ShowLogs = true;

  // Started by BaseEnemy: remembers the spine's animated pose.
  void Init(BaseEnemy& owner);
  // Turns aiming on when the soldier may fire.
  void Activate();
  void Deactivate();
  void SetTargetTransform(eng::SceneObject* t);
  void OnCharacterDeath();
  // An angle mapped into (-180, 180]; 0 when it lies outside +-limit.
  static float ResetIfTooHigh(float angle, float limit);

  // The late aiming step, run by BaseEnemy while the soldier lives.
  void AimStep();

 private:
  bool ShouldAim() const;
  BaseEnemy* owner_ = nullptr;
  eng::Quat animatedLocal_{1, 0, 0, 0};  // the spine's pose without aiming
};

}  // namespace TarvokAI
