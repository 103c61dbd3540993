#pragma once
// On the dead body that replaces the player in a story mission: when created
// it makes the HUD's touch controls transparent and, 3 s of game time later,
// opens the mission-failed screen.
#include "platform/engine/component.h"

class PlayerDyingHandlerScript : public eng::Component {
  SORTIE_COMPONENT(PlayerDyingHandlerScript, eng::Component)
 public:
  static constexpr float kFailedScreenDelay = 3;
  static constexpr int kMissionFailedScreen = 2;

  void Awake() override;

  // Logs "Level Failed" and opens the HUD's screen 2 at once.
  void TriggerMissionFailedScreen();
  // Hides the HUD's other controls (bound to the dead body's animation).
  void HideOtherUI();
};
