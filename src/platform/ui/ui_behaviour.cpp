/*
 * Registers a widget with the UI system while it is enabled, so that its visuals are synced every
 * frame.
 */
#include "platform/ui/ui_behaviour.h"

#include "platform/engine/world.h"
#include "platform/ui/ui_system.h"

namespace eng {

SORTIE_REGISTER_ABSTRACT(UIBehaviour)

UISystem& UIBehaviour::ui() const { return gameObject().world().Sys<UISystem>(); }

void UIBehaviour::OnEnable() {
  ui().Register(*this);
  SyncVisuals();  // drawn right from the first frame
}

void UIBehaviour::OnDisable() {
  // With no UI system found there is nothing to leave.
  if (UISystem* s = gameObject().world().FindSys<UISystem>()) s->Unregister(*this);
}

}  // namespace eng
