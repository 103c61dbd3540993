#pragma once
// An on/off switch. Its graphic (a check mark) shows while on. In a group, at
// most one toggle is on; turning one on turns the others off, and unless the
// group allows switching off, clicking the one that is on keeps it on.
#include "platform/ui/event.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace eng {

class ToggleGroup;

class Toggle : public Selectable {
  SORTIE_COMPONENT(Toggle, eng::Selectable)
 public:
  bool isOn = true;
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  Event onValueChanged;  // the new state (bool)

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* g);

  bool HandlesPress() const override { return true; }
  void OnPointerClick(const PointerEvent&) override;
  void SyncVisuals() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  Ref<ToggleGroup> registered_;
};

}  // namespace eng
