#pragma once
// The chase camera of the flight sequences. It follows its target (the
// player's aircraft when none is set) from behind and above, easing its
// offset as the aircraft turns, and switches among the cameras of the
// sequence (its own first, then cockpit cameras added with AddCamera).
#include <vector>

#include "platform/engine/component.h"

class FlightView : public eng::Component {
  SORTIE_COMPONENT(FlightView, eng::Component)
 public:
  eng::Ref<eng::SceneObject> Target;
  std::vector<eng::Ref<eng::SceneObject>> Cameras;
  float FollowSpeedMult = 0.5f;
  float TurnSpeedMult = 5;
  int indexCamera = 0;
  eng::Vec3 Offset{10, 0.5f, 10};
  eng::Vec3 positionTargetUp{0, 0, 0};

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  void SwitchCameras();
  void AddCamera(eng::SceneObject* cam);

 private:
  static void SetCamerasOn(eng::SceneObject* o, bool on);
};
