/*
 * Builds the weapon offer when the screen is enabled and carries out what watched videos earn.
 * OnEnable either repeats the running trial's weapon or draws a new one, and isTrail then decides
 * whether a finished video opens a trial or counts toward the unlock. The offer's index r selects
 * both the display object and the ownership key, so the three offer lists must run in parallel.
 * Progress that has to outlast this component is kept in the persistent holder and in Prefs.
 */
#include "player/weapon_trail_handler.h"

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "mission/gp_ui_manager.h"
#include "services/ads_wrapper_script.h"
#include "services/remote_values.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"

namespace {

constexpr const char* kUnlockHeader = "Unlock This Weapon After Watching Videos";
constexpr const char* kDoneHeader = "Congratulation!";
constexpr const char* kTrialSuffix = "_trial";

void Show(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}

void Say(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (eng::Text* p = t.get()) p->SetText(s);
}

}  // namespace

std::string WeaponTrailHandlerScript::Tag(int index) const {
  return index >= 0 && index < static_cast<int>(weaponTags.size()) ? weaponTags[static_cast<std::size_t>(index)]
                                                                    : std::string();
}

void WeaponTrailHandlerScript::ShowOffer(int index) {
  // Turns on the display at index and turns off the others; an index outside the list turns them
  // all off.
  for (std::size_t i = 0; i < trailWeapons.size(); ++i) Show(trailWeapons[i], static_cast<int>(i) == index);
  r = index;
  if (index >= 0 && index < static_cast<int>(trailWeaponIDs.size()))
    trailWeaponID = trailWeaponIDs[static_cast<std::size_t>(index)];
  Show(btnLetsTry, false);
  Show(btnWatchVideo, true);
  Show(unlockWeaponTag, false);
}

void WeaponTrailHandlerScript::AskForVideos() {
  Say(headerTag_1, kUnlockHeader);
  UpdateTextVideoCount(kVideosToUnlock);
  isTrail = false;
}

void WeaponTrailHandlerScript::OnEnable() {
  MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance.get();
  // The remaining video count carries over only while a trial is flagged. Otherwise, or once the
  // count has reached 0, a new draw resets it to 11.
  if (!holder || !holder->isTrailWeapon || holder->reEquipedAdsCount == 0) {
    FindRandomLockWeapon();
    return;
  }
  // A trial is running: the same weapon, now to unlock for good.
  ShowOffer(holder->trailWeaponOrgID);
  // AskForVideos writes the full count of 11, so the remaining count has to be written after it.
  AskForVideos();
  UpdateTextVideoCount(holder->reEquipedAdsCount);
}

void WeaponTrailHandlerScript::FindRandomLockWeapon() {
  MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance.get();
  if (holder) {
    holder->isTrailWeapon = false;
    holder->reEquipedAdsCount = kVideosToUnlock;
  }
  // Limiting the draw to the shorter list keeps a pick valid in both. With nothing to offer, the
  // holder is already reset but the display stays as it was.
  const int count = static_cast<int>(std::min(trailWeaponIDs.size(), weaponTags.size()));
  if (count == 0) return;
  eng::RandomSource& rnd = gameObject().world().random();
  int pick = 0;
  for (int draw = 0; draw < kDraws; ++draw) {
    pick = rnd.Range(0, count);
    if (eng::Prefs::GetInt(Tag(pick), 0) != 0) continue;  // owned
    // The trial key is the ownership key plus a suffix. It separates a weapon already tried, which
    // now costs 11 videos, from one that can be tried for a single video.
    if (eng::Prefs::GetInt(Tag(pick) + kTrialSuffix, 0) != 0) {
      AskForVideos();
    } else {
      isTrail = true;
      Say(headerTag_1, "Try This Weapon For Free");
      Say(watchVideoCount, "Watch 1 Video");
    }
    break;
  }
  // Every draw on an owned weapon: the last one drawn is shown all the same.
  ShowOffer(pick);
  // Despite its name this holds an index into the offer lists, not a weapon ID; OnEnable passes it
  // back to ShowOffer.
  if (holder) holder->trailWeaponOrgID = pick;
}

void WeaponTrailHandlerScript::UpdateTextVideoCount(int count) {
  Say(watchVideoCount, "Watch " + std::to_string(count) + " Video");
}

void WeaponTrailHandlerScript::EnableLetsTryButton() {
  Say(headerTag_1, kDoneHeader);
  // The trial counts as used once the video is watched, even if the player never presses the
  // button shown below.
  eng::Prefs::SetInt(Tag(r) + kTrialSuffix, 1);
  Show(btnWatchVideo, false);
  Show(btnLetsTry, true);
}

void WeaponTrailHandlerScript::WeaponOnTrialContinue() {
  if (MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance.get()) {
    holder->trailMissionCount -= 1;
    holder->isTrailWeapon = true;
    holder->trailWeaponID = trailWeaponID;
  }
}

void WeaponTrailHandlerScript::LetsTry() {
  // The holder must be filled before the next level is requested, because the weapon selector
  // reads the trial from it in Awake.
  WeaponOnTrialContinue();
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance.get()) hud->OnBtnNextLevelCkick();
}

void WeaponTrailHandlerScript::UnlockSelectedWeaponAfterVideos() {
  eng::Prefs::SetInt(Tag(r), 1);
  // Unlocking also equips the weapon by replacing the saved primary.
  eng::Prefs::SetInt(keys::PrimaryWeaponID, trailWeaponID);
  Show(btnWatchVideo, false);
  Say(headerTag_1, kDoneHeader);
  Show(unlockWeaponTag, true);
}

void WeaponTrailHandlerScript::WatchVideo() {
  if (AdsWrapperScript* ads = AdsWrapperScript::Instance) {
    ads->ShowRewardedVideo();
    return;
  }
  // No ad layer (the desktop build): what the videos would earn, at once.
  eng::log::Info("trial offer: no ad layer, the videos count as watched");
  // Here one press grants the whole unlock, without counting down the videos.
  if (isTrail) EnableLetsTryButton();
  else UnlockSelectedWeaponAfterVideos();
}

void WeaponTrailHandlerScript::RewardedVideoWatched() {
  if (isTrail) {
    EnableLetsTryButton();
    return;
  }
  MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance.get();
  // From 11, the first video leaves 10 and updates the text; the eleventh leaves 0 and unlocks.
  // Without a holder there is no count, so a single video unlocks.
  const int left = holder ? --holder->reEquipedAdsCount : 0;
  if (left <= 0) UnlockSelectedWeaponAfterVideos();
  else UpdateTextVideoCount(left);
}

SORTIE_REGISTER(WeaponTrailHandlerScript, SORTIE_FIELD(trailWeapons), SORTIE_FIELD(trailWeaponIDs),
                SORTIE_FIELD(weaponTags), SORTIE_FIELD(trailWeaponID), SORTIE_FIELD(btnLetsTry),
                SORTIE_FIELD(btnWatchVideo), SORTIE_FIELD(headerTag_1), SORTIE_FIELD(watchVideoCount),
                SORTIE_FIELD(unlockWeaponTag), SORTIE_FIELD(isTrail), SORTIE_FIELD(r), SORTIE_OP(FindRandomLockWeapon),
                SORTIE_OP(UpdateTextVideoCount), SORTIE_OP(EnableLetsTryButton), SORTIE_OP(LetsTry),
                SORTIE_OP(WeaponOnTrialContinue), SORTIE_OP(UnlockSelectedWeaponAfterVideos), SORTIE_OP(WatchVideo),
                SORTIE_OP(RewardedVideoWatched))
