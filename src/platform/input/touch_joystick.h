#pragma once
// An on-screen stick: the finger's offset from the stick's centre, over
// `radius` canvas units and clamped to length 1, drives two virtual axes. With
// `floating`, the centre is where the finger went down. The knob follows the
// finger (anchor it at the stick's centre). One finger at a time.
#include <string>

#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace eng {

class TouchJoystick : public Selectable {
  SORTIE_COMPONENT(TouchJoystick, eng::Selectable)
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float radius = 80;
  float deadZone = 0.1f;  // lengths below it read as 0
  bool floating = false;
  Ref<RectTransform> knob;

  Vec2 value() const { return value_; }

  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  bool UsesDragThreshold() const override { return false; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  void Follow(Vec2 screen);
  void Write(Vec2 v);
  int pointer_ = -2;  // none
  Vec2 centre_{0, 0};  // own space
  Vec2 value_{0, 0};
};

}  // namespace eng
