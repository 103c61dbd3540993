#pragma once
// A route marker: visible while building levels, hidden in play.
#include "platform/engine/component.h"

namespace TarvokAI {

class Waypoint : public eng::Component {
  SORTIE_COMPONENT(Waypoint, eng::Component)
 public:
  void Start() override;
};

}  // namespace TarvokAI
