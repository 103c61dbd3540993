#pragma once
// Horizontal look: turns the player body about the world up axis from the
// look axis "Mouse X" (touch look area, mouse). Sensitivity drops to aimSens
// while "Aim" is held; the HUD sets normalSens from the saved
// keys::ControllerSensitivity. Looking is frozen while the HUD is paused.
#include "platform/engine/component.h"

class GP_UIManagerScript;

class playerrotate : public eng::Component {
  SORTIE_COMPONENT(playerrotate, eng::Component)
 public:
  float sensitivityX = 6;  // in use this frame
  float minimumX = -360;
  float maximumX = 360;
  float rotationX = 0;  // accumulated look angle, degrees
  float aimSens = 2;
  float normalSens = 6;
  float offsetX = 0;  // kick added per frame
  float totalOffsetX = 0;
  float resetSpeed = 1;  // kick recovery per second
  float resetDelay = 0;
  float maxKickback = 0;
  float smoothFactor = 2;
  eng::Quat tRotation{1, 0, 0, 0};
  eng::Quat originalRotation{1, 0, 0, 0};
  eng::Ref<GP_UIManagerScript> UIM;
  // Set by the player controller while on a ladder.
  bool climbing = false;
  eng::Vec3 ladderforward{0, 0, 1};

  // Each time the player is placed (spawn, respawn, reset) the look starts
  // again from the rotation it was given.
  void OnEnable() override;
  void Start() override;
  void Update() override;
};
