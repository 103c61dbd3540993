/*
 * Ends a failed mission in two stages: creation fades out the touch controls and starts a timer,
 * and the timer opens the failure screen. Without a HUD each stage skips its screen work.
 */
#include "player/player_dying_handler.h"

#include "mission/gp_ui_manager.h"
#include "platform/engine/log.h"
#include "platform/ui/canvas_group.h"

void PlayerDyingHandlerScript::Awake() {
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) {
    for (const auto& o : hud->controllerUI)
      if (eng::SceneObject* p = o.get())
        if (auto* group = p->GetComponent<eng::CanvasGroup>()) group->SetAlpha(0);
  }
  // The method is found by this text, so it must match the name registered at the end of the file.
  Invoke("TriggerMissionFailedScreen", kFailedScreenDelay);
}

void PlayerDyingHandlerScript::TriggerMissionFailedScreen() {
  eng::log::Info("Level Failed");
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->TriggerScreen(kMissionFailedScreen, 0);
}

void PlayerDyingHandlerScript::HideOtherUI() {
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->ToSetOtherUI(false);
}

SORTIE_REGISTER(PlayerDyingHandlerScript, SORTIE_OP(TriggerMissionFailedScreen), SORTIE_OP(HideOtherUI))
