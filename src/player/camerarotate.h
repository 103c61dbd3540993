#pragma once
// Vertical look: tilts the view camera holder about its left axis from the
// look axis "Mouse Y", clamped to [minimumY, maximumY] (±70 degrees by
// default), with a small idle sway that stops while "Aim" is held. The HUD
// sets normalSens from the saved keys::ControllerSensitivity. Looking is frozen
// while the HUD is paused.
#include "platform/engine/component.h"

class GP_UIManagerScript;

class camerarotate : public eng::Component {
  SORTIE_COMPONENT(camerarotate, eng::Component)
 public:
  float sensitivityY = 6;  // in use this frame
  float minimumY = -70;
  float maximumY = 70;
  float rotationY = 0;  // accumulated look angle, degrees
  float aimSens = 2;
  float normalSens = 6;
  float offsetY = 0;  // kick added per frame
  float totalOffsetY = 0;
  float resetSpeed = 1;
  float resetDelay = 0;
  float maxKickback = 0;
  float smoothFactor = 2;
  eng::Quat tRotation{1, 0, 0, 0};
  eng::Quat originalRotation{1, 0, 0, 0};
  float idleSway = 0.01f;  // per-frame sway amplitude, degrees
  eng::Ref<GP_UIManagerScript> UIM;

  void Start() override;
  void Update() override;
  // The camera kick of weapons and hits; it has no effect on the view.
  void dorecoil() {}
};
