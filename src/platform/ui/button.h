#pragma once
// A push button: onClick runs when a pointer that went down on it comes up on
// it again (and it is interactable then).
#include "platform/ui/event.h"
#include "platform/ui/selectable.h"

namespace eng {

class Button : public Selectable {
  SORTIE_COMPONENT(Button, eng::Selectable)
 public:
  Event onClick;

  bool HandlesPress() const override { return true; }
  void OnPointerClick(const PointerEvent&) override { Click(); }
  // As if clicked: runs onClick when interactable.
  void Click();
};

}  // namespace eng
