#pragma once
// The mission-complete screen (both variants of it): when it opens it copies
// the mission's kills and headshots, works out the coin reward (kills x 400 +
// headshots x 600), unlocks the next mission of the episode when the newest
// one was won, and plays the result music. The screen's clip then counts the
// kills, headshots and coins up through SoloMissionCompleteAnimatorEventHandler;
// the coin count pays the reward into keys::haveCoins.
#include <string>
#include <vector>

#include "core/mm_data_persistence_holder.h"
#include "platform/engine/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class MissionCompleteHandlerScript : public eng::Component {
  SORTIE_COMPONENT(MissionCompleteHandlerScript, eng::Component)
 public:
  static constexpr int kLastMission = 49;  // keys::Episode(e) never passes kLastMission + 1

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
  eng::Ref<eng::SceneObject> btnNext;  // shown after the episode's last mission
  eng::Ref<eng::Image> healthBar;
  std::vector<eng::Ref<eng::SceneObject>> objToDisableOnStart;
  std::vector<int> rewardedLevelCount;  // missions that earn a consumable...
  std::vector<int> rewardType;          // ...and its kind: 0 grenades, 1 health kits
  eng::Ref<eng::SceneObject> RewardedScreen;
  std::vector<std::string> icons;  // 0 the grenade icon, 1 the icon when nothing is earned
  eng::Ref<eng::Image> iconImage;
  eng::Ref<eng::Text> rewardeditemText;
  eng::Ref<eng::Text> haveCoinTM;
  eng::Ref<eng::SceneObject> weaponRewardScreen;
  eng::Ref<eng::SceneObject> btnRewarded;  // the double-reward video
  eng::Ref<eng::SceneObject> btnNoThanks;
  eng::Ref<eng::SceneObject> btnHolder;  // next, restart, home
  eng::Ref<eng::SceneObject> btnNextLevel;
  // Flying coins (a CoinAnim group) shown when the reward is paid.
  eng::Ref<eng::SceneObject> coinBurst;

  void OnEnable() override;

  void AddKills();
  void AddHeadshot();
  // Credits RewardedAmount to keys::haveCoins at once and counts achievedCoinsTM up.
  void AddReward();
  void SetHaveCoinTM();
  // The consumable reward of this mission, if it earns one.
  void GiveReward();
  void TriggerNoThanksAds() {}

  // Whether AddReward has credited the coins, and whether their count is done.
  bool rewardPaid() const { return rewardPaid_; }
  bool rewardCounted() const { return rewardCounted_; }

  // Raises keys::Episode(episode) by one when `mission` is the newest unlocked
  // mission of the episode (and not past the last); true when it did.
  static bool AdvanceProgress(int episode, int mission);

 private:
  eng::Routine PayRoutine();
  bool rewardPaid_ = false;
  bool rewardCounted_ = false;
};
