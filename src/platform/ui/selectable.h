#pragma once
// Base of the interactive widgets: the interactable switch (also cleared by a
// canvas group above) and the tint of the target graphic while pressed or
// disabled.
#include "platform/engine/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_behaviour.h"

namespace eng {

class Selectable : public UIBehaviour {
  SORTIE_COMPONENT(Selectable, eng::UIBehaviour)
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // default: the Graphic on this object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, active and enabled, and no canvas group above forbids it.
  bool IsInteractable() const override;
  bool isPressed() const { return pressed_ > 0; }
  Color CurrentTint() const;
  Graphic* TargetGraphic() const;

  void SetInteractable(bool v) { interactable = v; }

  void OnPointerDown(const PointerEvent&) override { ++pressed_; }
  void OnPointerUp(const PointerEvent&) override {
    if (pressed_ > 0) --pressed_;
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  int pressed_ = 0;  // pointers holding it
};

}  // namespace eng
