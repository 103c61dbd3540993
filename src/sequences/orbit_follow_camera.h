#pragma once
// A camera that follows a target from behind and above at `distance`: it sits
// on a sphere around the target at the given yaw and pitch (degrees) and
// looks at the target's point `height` above its origin. Its position eases
// toward that place (`sharpness` per second; 0 snaps), so a distance change
// reads as the camera pulling back.
#include "platform/engine/component.h"

class OrbitFollowCamera : public eng::Component {
  SORTIE_COMPONENT(OrbitFollowCamera, eng::Component)
 public:
  eng::Ref<eng::SceneObject> target;
  float distance = 8;
  float yaw = 90;    // the view's heading: 90 looks along world +x
  float pitch = 30;  // degrees down onto the target
  float height = 1;
  float sharpness = 6;

  void OnEnable() override;
  void LateUpdate() override;
  // Where the camera heads for this frame.
  eng::Vec3 Goal() const;

 private:
  void Place(float dt);
};
