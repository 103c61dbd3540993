#pragma once
// The result screens' clip events: each counting step goes to the scene's
// mission-complete screen, or to the mission-failed screen when there is no
// complete screen up; with neither nothing happens.
#include "platform/engine/component.h"

class SoloMissionCompleteAnimatorEventHandler : public eng::Component {
  SORTIE_COMPONENT(SoloMissionCompleteAnimatorEventHandler, eng::Component)
 public:
  void AddKillCounter();
  void AddHeadshotCounter();
  void AddRewardCounter();
};
