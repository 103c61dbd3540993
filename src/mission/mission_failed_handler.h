#pragma once
// The mission-failed screen (the HUD's screen 2): when it opens it shows the
// kills and headshots of the attempt and works out the coin reward with the
// same formula as a win (kills x 400 + headshots x 600). Nothing is unlocked.
#include <vector>

#include "core/mm_data_persistence_holder.h"
#include "platform/engine/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class MissionFailedHandlerScript : public eng::Component {
  SORTIE_COMPONENT(MissionFailedHandlerScript, eng::Component)
 public:
  eng::Ref<eng::Text> headshotTM;
  eng::Ref<eng::Text> totalKillTM;
  eng::Ref<eng::Text> achievedCoinsTM;
  int killMultiplier = 400;
  int headshotMultiplier = 600;
  int RewardedAmount = 0;
  int tKIlls = 0;
  int tHeadshot = 0;
  int obtainedStars = 0;
  eng::Ref<MMDataPersistenceHolderScript> mmData;
  eng::Ref<eng::Image> healthBar;  // not read by the screen
  std::vector<eng::Ref<eng::SceneObject>> objDisableOnStart;

  void OnEnable() override;

  // The screen's clip events (through SoloMissionCompleteAnimatorEventHandler):
  // the kill and headshot texts count on from the numbers shown, and
  // AddReward pays RewardedAmount into keys::haveCoins while counting
  // achievedCoinsTM up to it.
  void AddKills();
  void AddHeadshot();
  void AddReward();

  bool rewardPaid() const { return rewardPaid_; }
  bool rewardCounted() const { return rewardCounted_; }

 private:
  eng::Routine PayRoutine();
  bool rewardPaid_ = false;
  bool rewardCounted_ = false;
};
