#pragma once
// An on-screen button of the touch-controls layer: holds a virtual button
// ("Fire1", "Jump", ...) while any finger presses it. Needs a raycast-target
// graphic on its object or below.
#include <string>

#include "platform/ui/selectable.h"

namespace eng {

class TouchButton : public Selectable {
  SORTIE_COMPONENT(TouchButton, eng::Selectable)
 public:
  std::string button = "Fire1";

  bool held() const { return presses_ > 0; }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  void Write(bool held);
  int presses_ = 0;
};

}  // namespace eng
