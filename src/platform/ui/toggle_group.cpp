/*
 * Keeps the list of enabled toggles that joined the group and turns the others off when one goes
 * on. Toggles add and remove themselves, and report here from their setter.
 */
#include "platform/ui/toggle_group.h"

#include "platform/ui/toggle.h"

namespace eng {

SORTIE_REGISTER(ToggleGroup, SORTIE_FIELD(allowSwitchOff), SORTIE_OP(SetAllTogglesOff), SORTIE_OP(EnsureValidState))

void ToggleGroup::Register(Toggle& t) {
  for (const auto& r : toggles_)
    if (r.get() == &t) return;
  toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
  // Drops entries whose toggle is gone as well.
  std::erase_if(toggles_, [&t](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
  const auto list = toggles_;  // turning one off may run code that changes the group
  for (const auto& r : list) {
    Toggle* t = r.get();
    if (t && t != &on && t->isOn) {
      // Writes the field directly, bypassing the last-one-on check in Toggle::Set, so visuals and
      // event follow by hand.
      t->isOn = false;
      t->SyncVisuals();
      t->onValueChanged.Invoke(Arg(false));
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (const auto& r : toggles_)
    if (r && r->isOn) return r.get();
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
  const bool saved = allowSwitchOff;
  // Otherwise Toggle::Set would refuse to turn the last one off.
  allowSwitchOff = true;
  const auto list = toggles_;
  for (const auto& r : list)
    if (r) r->SetIsOn(false);
  allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty() && toggles_.front()) toggles_.front()->SetIsOn(true);
  // If several start on, the earliest registered wins.
  if (Toggle* first = ActiveToggle()) NotifyToggleOn(*first);
}

}  // namespace eng
