#pragma once
// The persistent data holder: everything that must cross a scene load during
// one run (the chosen mode, episode and mission, team rosters, the trial
// weapon, flags for the next scene) and the coin-counter animations. Its
// scene object survives every load; a later copy removes itself.
#include <string>
#include <vector>

#include "core/level_stats.h"
#include "core/story_mode.h"
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"
#include "platform/ui/text.h"

class MMDataPersistenceHolderScript : public eng::Component {
  SORTIE_COMPONENT(MMDataPersistenceHolderScript, eng::Component)
 public:
  static inline eng::SingleInstance<MMDataPersistenceHolderScript> Instance;

  int selectedMission = 0;
  int selectedEpisode = 0;
  int selectedMode = 0;  // 0 story, 1 team deathmatch, 2 environment missions
  std::vector<std::string> episodeSceneName;
  bool isDTM = false;
  std::vector<std::string> TeamBlueNames;
  std::vector<std::string> TeamBlueFlagSprites;
  std::vector<std::string> TeamRedNames;
  std::vector<std::string> TeamRedFlagSprites;
  int totalPlayer = 0;
  std::vector<LevelStats> MissionData;
  bool isWeaponStore = false;
  bool isTDMNextMatch = false;
  bool isTrailWeapon = false;
  int trailWeaponID = 0;
  int trailWeaponOrgID = 0;
  int trailMissionCount = 2;
  int reEquipedAdsCount = 11;
  std::vector<F_storyMode::Story_Lvldata> Levels;

  void Awake() override;

  // Credits `amount` coins to keys::haveCoins at once, then counts the text up to
  // match in ten steps 0.05 s of real time apart. Start it on any component.
  eng::Routine AddTotalCoins(int amount, eng::Ref<eng::Text> achievedCoinsTM);
  // Counts the text down by `amount`; the saved balance is the caller's.
  eng::Routine ReductCash(int amount, eng::Ref<eng::Text> achievedCoinsTM);
  void ReductAmountM(int amount_, eng::Ref<eng::Text> achievedCoinsTM_);

  // Rebuilds MissionData as `maxLevel` random-budget missions (a design tool).
  void DesignLevel(int maxLevel);
  void ResetTrailVideoData();

  // The mission's entry of MissionData, or null when the list is too short.
  LevelStats* SelectedMissionData();
};
