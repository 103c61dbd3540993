#pragma once
// On the multi-kill text: when the text hides, the mission manager's
// multi-kill window closes.
#include "platform/engine/component.h"

class DoubleKillTMHandler : public eng::Component {
  SORTIE_COMPONENT(DoubleKillTMHandler, eng::Component)
 public:
  void OnDisable() override;
};
