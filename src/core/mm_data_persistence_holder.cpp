/*
 * Carries the run's choices from scene to scene and lends its coroutines to coin counters. Awake
 * keeps the first holder, so its fields stay valid across loads. The coin methods hand over to the
 * shared counting code, while the mission methods rebuild the list or look up the entry that
 * selectedMission points at.
 */
#include "core/mm_data_persistence_holder.h"

#include <utility>

#include "core/coin_counter.h"
#include "core/saved_keys.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"

void MMDataPersistenceHolderScript::Awake() { Instance.KeepFirstAcrossLoads(this); }

eng::Routine MMDataPersistenceHolderScript::AddTotalCoins(int amount, eng::Ref<eng::Text> achievedCoinsTM) {
  return core::PayCoins(amount, std::move(achievedCoinsTM));
}

eng::Routine MMDataPersistenceHolderScript::ReductCash(int amount, eng::Ref<eng::Text> achievedCoinsTM) {
  // The sign -1 makes the text count down; unlike AddTotalCoins, this goes straight to the text
  // animation and pays nothing in.
  return core::CountCoinsText(amount, -1, false, achievedCoinsTM);
}

void MMDataPersistenceHolderScript::ReductAmountM(int amount_, eng::Ref<eng::Text> achievedCoinsTM_) {
  // The coroutine runs on the holder, so a scene change does not stop the count.
  StartCoroutine(ReductCash(amount_, achievedCoinsTM_));
}

void MMDataPersistenceHolderScript::DesignLevel(int maxLevel) {
  // Clearing first discards the earlier missions; a maxLevel of 0 or less therefore leaves the
  // list empty. With 3 the names run Level_1 to Level_3, at indexes 0 to 2.
  MissionData.clear();
  for (int i = 1; i <= maxLevel; ++i) MissionData.emplace_back("Level_" + std::to_string(i), 0, true);
}

void MMDataPersistenceHolderScript::ResetTrailVideoData() {
  // These values match the field defaults in the class, so keep the two in step.
  isTrailWeapon = false;
  trailWeaponID = 0;
  trailWeaponOrgID = 0;
  trailMissionCount = 2;
  reEquipedAdsCount = 11;
}

LevelStats* MMDataPersistenceHolderScript::SelectedMissionData() {
  if (selectedMission < 0 || selectedMission >= static_cast<int>(MissionData.size())) return nullptr;
  // The pointer goes into the vector itself: edits change the stored mission, and rebuilding the
  // list with DesignLevel leaves it dangling.
  return &MissionData[static_cast<std::size_t>(selectedMission)];
}

SORTIE_REGISTER(MMDataPersistenceHolderScript, SORTIE_FIELD(selectedMission), SORTIE_FIELD(selectedEpisode),
                SORTIE_FIELD(selectedMode), SORTIE_FIELD(episodeSceneName), SORTIE_FIELD(isDTM),
                SORTIE_FIELD(TeamBlueNames), SORTIE_FIELD(TeamBlueFlagSprites), SORTIE_FIELD(TeamRedNames),
                SORTIE_FIELD(TeamRedFlagSprites), SORTIE_FIELD(totalPlayer), SORTIE_FIELD(MissionData),
                SORTIE_FIELD(isWeaponStore), SORTIE_FIELD(isTDMNextMatch), SORTIE_FIELD(isTrailWeapon),
                SORTIE_FIELD(trailWeaponID), SORTIE_FIELD(trailWeaponOrgID), SORTIE_FIELD(trailMissionCount),
                SORTIE_FIELD(reEquipedAdsCount), SORTIE_FIELD(Levels), SORTIE_OP(DesignLevel),
                SORTIE_OP(ResetTrailVideoData))
