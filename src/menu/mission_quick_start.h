#pragma once
// The menu screen's way into play until the full menu arrives: shows the
// player's coins and starts the chosen story mission through the loading
// overlay.
#include "platform/engine/component.h"
#include "platform/ui/text.h"

class MissionQuickStartScript : public eng::Component {
  SORTIE_COMPONENT(MissionQuickStartScript, eng::Component)
 public:
  eng::Ref<eng::Text> coinsText;
  int episode = 0;  // 0-based
  int mission = 0;

  void OnEnable() override;
  void PlayStoryMission();
};
