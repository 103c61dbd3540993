#pragma once
// The victory banner (and, with isMissionFailed, the defeat banner): when it
// appears the game freezes (time scale 0, the HUD paused), the HUD's canvas
// groups fade out and stop taking input, and the result voice line plays.
// Its clip then calls TriggerMCScreen, which opens the story result screen:
// the reward-box variant while this mission's reward box is unclaimed
// (keys::CReward(mission) is 0) on missions 0, 2, 6 and 8, the plain one
// otherwise.
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/canvas_group.h"

class VictorySoloTagHandlerScript : public eng::Component {
  SORTIE_COMPONENT(VictorySoloTagHandlerScript, eng::Component)
 public:
  eng::Ref<eng::SceneObject> missionCompleteScreen;   // with the reward box
  eng::Ref<eng::SceneObject> missionCompleteScreen1;  // without
  eng::Ref<eng::SceneObject> tdmScreen;
  eng::Ref<eng::SceneObject> resultPanel;
  std::vector<eng::Ref<eng::CanvasGroup>> canvases;
  bool isMissionFailed = false;

  void OnEnable() override;
  void TriggerMCScreen();
  void TriggerSlam() {}

  // Whether mission `mission` opens the reward-box variant.
  static bool ShowsRewardBox(int mission);
};
