#pragma once
// A keyboard mover for testing: one unit per frame along +z, +x, -z, -x, +y
// and -y for the keys W, A, S, D, Q and E.
#include "platform/engine/component.h"

class BasicController : public eng::Component {
  SORTIE_COMPONENT(BasicController, eng::Component)
 public:
  void Update() override;
};
