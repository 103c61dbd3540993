#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
#include <vector>

#include "platform/engine/component.h"

namespace eng {

class Toggle;

class ToggleGroup : public Component {
  SORTIE_COMPONENT(ToggleGroup, eng::Component)
 public:
  bool allowSwitchOff = false;

  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle& t);
  bool AnyTogglesOn() const;
  Toggle* ActiveToggle() const;  // the first that is on
  void SetAllTogglesOff();
  // With allowSwitchOff unset: the first toggle on when none is, and only one on.
  void EnsureValidState();
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

  void Start() override { EnsureValidState(); }

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
