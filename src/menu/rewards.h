#pragma once
// The rewards outside a mission's coins: the seven-day daily reward with its
// countdown on the device clock (DailyReward_script), the reward box after
// missions 1, 3, 7 and 9 (Add_Reward, RewardsBox_Script, RewardCycler_Scrupt).
// Rewarded videos pay through OnRewardedComplete (on_rewarded_complete.h).
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/services/device_clock.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// What one day of the daily reward shows and pays.
struct ItemVariables {
  std::string ItemName;
  std::string ItemSprite;
  int coins = 0;
  int grenades = 0;
  int healthKits = 0;
};
SORTIE_RECORD(ItemVariables, SORTIE_RECORD_FIELD(ItemVariables, ItemName),
              SORTIE_RECORD_FIELD(ItemVariables, ItemSprite), SORTIE_RECORD_FIELD(ItemVariables, coins),
              SORTIE_RECORD_FIELD(ItemVariables, grenades), SORTIE_RECORD_FIELD(ItemVariables, healthKits))

class DailyReward_script : public eng::Component {
  SORTIE_COMPONENT(DailyReward_script, eng::Component)
 public:
  static constexpr int kDays = 7;
  eng::Ref<eng::Button> ClaimBTn;
  eng::Ref<eng::Image> DaySlider;
  eng::Ref<eng::Text> TimerText;
  int TimerHour = 1, TimerMin = 1, TimerSec = 1;
  std::vector<eng::Ref<eng::Image>> RewardsPanals;
  std::vector<eng::Ref<eng::Image>> RewardsDaySprites;
  std::vector<eng::Ref<eng::Image>> DayCheck;
  std::vector<eng::Ref<eng::Text>> DayText;
  std::string GotRewardsSprite;
  std::string GotRewardDaySprite;
  eng::Color CheckedColor{0.45f, 0.85f, 0.35f, 1};
  eng::Ref<eng::SceneObject> CheckPanal;
  eng::Ref<eng::Image> CheckItemIMG;
  eng::Ref<eng::Text> CheckItemTEXT;
  std::vector<ItemVariables> Items;
  int DayCounter = -1;  // index of the last claimed day

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void NextDayFuntion();
  void TurnOffClaimedPanal();

  // Whether a claim is open now (what the claim button shows).
  bool ClaimOpen() const;

 private:
  void DrawClaimed();
  void Pay(const ItemVariables& item);
  bool started_ = false;
};

class Add_Reward : public eng::Component {
  SORTIE_COMPONENT(Add_Reward, eng::Component)
 public:
  enum class Reward : int { Grenade = 0, Gun = 1, Gun1 = 2, Medkit = 3, Med_Nade = 4 };
  std::vector<eng::Ref<eng::SceneObject>> Models;  // grenades, first weapon, health kit, grenades and kits, second weapon
  Reward WinReward = Reward::Grenade;

  void OnEnable() override;
  void ClaimReward();
  void GiveReward(Reward reward);
  void SetRewardDone();
  bool GetRewardDone() const;

  // The reward box's item for a mission, if it has one (missions 0, 2, 6, 8).
  static bool RewardFor(int mission, Reward& out);

 private:
  void ShowModel(int i);
};

class RewardsBox_Script : public eng::Component {
  SORTIE_COMPONENT(RewardsBox_Script, eng::Component)
 public:
  eng::Ref<eng::SceneObject> Partical_GodRays;
  eng::Ref<eng::SceneObject> Partical_Dust;
  eng::AudioClip* BoxStartSound = nullptr;
  eng::AudioClip* OpenSound = nullptr;
  eng::Ref<eng::SceneObject> RewardScreen;
  eng::Ref<eng::SceneObject> lid;  // the lid the opening swings, when the box has no animator

  void Start() override;
  void StartOpenParticlesEvent() {}
  void PlaySoundUnlock() {}
  void StopDropParticlesEvent() {}
  void CoreDispatch();
  void StartDropParticlesEvent();
  void StopAndClearDropParticlesEvent();
  void BoxIsOpenedEvent();

 private:
  eng::Routine Open();
  void Play(eng::AudioClip* clip);
  bool opened_ = false;
};

class RewardCycler_Scrupt : public eng::Component {
  SORTIE_COMPONENT(RewardCycler_Scrupt, eng::Component)
 public:
  eng::Ref<eng::SceneObject> ChosenItem;
  eng::Ref<eng::SceneObject> ItemtoHIde;
  float offset = 3;
  void OpenCard();
};
