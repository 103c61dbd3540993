#pragma once
// An on-screen area that turns finger drags into look deltas ("Mouse X",
// "Mouse Y" by default): canvas units moved times `sensitivity`, so the feel
// does not change with the screen's resolution. One finger at a time.
#include <string>

#include "platform/ui/ui_behaviour.h"

namespace eng {

class TouchLookPad : public UIBehaviour {
  SORTIE_COMPONENT(TouchLookPad, eng::UIBehaviour)
 public:
  std::string xAxis = "Mouse X";
  std::string yAxis = "Mouse Y";
  float sensitivity = 0.1f;
  bool invertY = false;

  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  bool UsesDragThreshold() const override { return false; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  int pointer_ = -2;  // none
};

}  // namespace eng
