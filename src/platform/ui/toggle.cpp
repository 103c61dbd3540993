/*
 * Switches a toggle on or off and keeps its group in step. Clicks and setters end in Set, which
 * asks the group whether the change may happen, then updates the graphic, the other toggles and
 * the listeners, in that order. Enabling joins the group and disabling leaves it.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/toggle_group.h"

namespace eng {

SORTIE_REGISTER(Toggle, SORTIE_FIELD(isOn), SORTIE_FIELD(graphic), SORTIE_FIELD(group), SORTIE_FIELD(onValueChanged),
                SORTIE_OP(SetIsOn))

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn) return;
  ToggleGroup* g = registered_.get();
  // A disabled group enforces nothing.
  if (g && !g->isActiveAndEnabled()) g = nullptr;
  // The last one on in a group that may not be empty stays on.
  if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
    bool another = false;
    for (const auto& t : g->toggles())
      if (t && t.get() != this && t->isOn) another = true;
    if (!another) return;
  }
  isOn = on;
  SyncVisuals();
  if (on && g) g->NotifyToggleOn(*this);
  if (notify) onValueChanged.Invoke(Arg(isOn));
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::SetGroup(ToggleGroup* g) {
  group.Reset(g);
  // While disabled only the field changes; OnEnable joins the group later.
  if (!isActiveAndEnabled()) return;
  // Leaves the group actually joined, which can differ from the group field if that was written
  // directly.
  if (ToggleGroup* old = registered_.get()) old->Unregister(*this);
  registered_.Reset(g);
  if (g) {
    g->Register(*this);
    if (isOn) g->NotifyToggleOn(*this);
  }
}

void Toggle::SyncVisuals() {
  if (Graphic* g = graphic.get(); g && g->enabled() != isOn) g->SetEnabled(isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  registered_.Reset();
  SetGroup(group.get());
  SyncVisuals();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = registered_.get()) g->Unregister(*this);
  registered_.Reset();
  Selectable::OnDisable();
}

}  // namespace eng
