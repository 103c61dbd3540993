#pragma once
// The payout point of every rewarded video: the caller sets the pending
// reward type before it asks the ad layer for a video, and the ad network's
// adapter calls GiveReward when the video has been watched to the end. A
// video that is closed early never calls it, so it pays nothing.
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

// FCompanion: the story mission's companion video, which brings her beside the player.
enum class RewardTypeEnum { FreeCash = 0, DoubleCoin = 1, FCompanion = 2 };

class OnRewardedComplete : public eng::Component {
  SORTIE_COMPONENT(OnRewardedComplete, eng::Component)
 public:
  static inline eng::SingleInstance<OnRewardedComplete> instance;
  // The reward the next completed video pays; it keeps its value for the run.
  static inline RewardTypeEnum TypeofRewardE = RewardTypeEnum::FreeCash;

  // The first copy survives scene loads; a later one removes its object.
  void Awake() override;
  // Pays the pending reward: the mission result's extra three rewards, the
  // menu hub's free coins, or the story mission's companion.
  void GiveReward();
};
