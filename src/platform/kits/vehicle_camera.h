#pragma once
// The driving camera: rides behind and above a vehicle, swings round after
// it as it turns, and looks at a point over its roof. Put it on the object
// with the camera; it follows `target` from its first frame (it snaps there
// the first time, then eases).
#include "platform/engine/component.h"

namespace eng {

class VehicleCamera : public Component {
  SORTIE_COMPONENT(VehicleCamera, eng::Component)
 public:
  Ref<SceneObject> target;
  float distance = 7;      // behind the target, metres
  float height = 2.6f;     // above it
  float lookHeight = 1.1f; // the point looked at, above the target's origin
  float followRate = 6;    // per second: how fast the camera closes on its place

  void OnEnable() override { snap_ = true; }
  void LateUpdate() override;

 private:
  bool snap_ = true;
};

}  // namespace eng
