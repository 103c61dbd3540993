#pragma once
// Clips everything under this object to its rect (the screen-aligned bounds of
// it): drawing is cut there and pointers outside it miss the children. A
// scroll view's viewport carries one.
#include "platform/engine/component.h"

namespace eng {

class RectMask : public Component {
  SORTIE_COMPONENT(RectMask, eng::Component)
};

}  // namespace eng
