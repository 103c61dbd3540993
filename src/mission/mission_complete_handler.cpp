/*
 * Turns the finished mission's counts into a coin sum, saved progress and a set of visible
 * buttons. OnEnable has to run first, because it fills the counts, the sum and the flags that the
 * counting operations read later. Payment runs as a coroutine guarded by rewardPaid_. Saved
 * amounts live in Prefs, so the balance text is re-read from there when the screen opens and again
 * after the payment.
 */
#include "mission/mission_complete_handler.h"

#include "core/saved_keys.h"
#include "core/coin_counter.h"
#include "core/sound_manager.h"
#include "mission/game_manager.h"
#include "services/ads_wrapper_script.h"
#include "services/level_events.h"
#include "services/remote_values.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/screen_recorder.h"
#include "platform/storage/prefs.h"

namespace {

void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}

}  // namespace

bool MissionCompleteHandlerScript::AdvanceProgress(int episode, int mission) {
  const std::string key = keys::Episode(episode);
  // The stored value is the newest unlocked mission. With 7 stored, winning 7 stores 8, while
  // replaying 3 changes nothing. Winning 49 stores 50, and from there the second test stops any
  // further step.
  if (mission != eng::Prefs::GetInt(key) || mission > kLastMission) return false;
  eng::Prefs::SetInt(key, mission + 1);
  return true;
}

void MissionCompleteHandlerScript::OnEnable() {
  if (!mmData) mmData = MMDataPersistenceHolderScript::Instance.get();
  // The flags cover one opening of the screen; each opening starts with them cleared.
  rewardPaid_ = rewardCounted_ = false;
  SetHaveCoinTM();
  // Without a manager the counts keep the values they had, and the reward is worked out from
  // those.
  if (const GameManagerScript* gm = GameManagerScript::Instance) {
    tHeadshot = gm->totalHeadshot;
    tKIlls = gm->totalKilledEnemies;
  }
  eng::log::Debug("HeadShots:", tHeadshot);
  // With the default multipliers, 5 kills and 2 headshots give 5 * 400 + 2 * 600 = 3200 coins.
  RewardedAmount = core::MissionReward(tKIlls, tHeadshot, killMultiplier, headshotMultiplier);
  const MMDataPersistenceHolderScript* h = mmData.get();
  const int mission = h ? h->selectedMission : 0;
  if (h) services::LogMissionWon(*h, RewardedAmount);
  // Saved progress moves in mode 0 only; a win in another mode opens the same screen and leaves it
  // alone.
  if (h && h->selectedMode == 0) {
    AdvanceProgress(h->selectedEpisode, mission);
    if (mission >= 51) SetActive(btnNextLevel, false);
    for (const auto& o : objToDisableOnStart) SetActive(o, false);
  }
  if (mission == 1 || mission == 4)
    if (AdsWrapperScript* ads = AdsWrapperScript::Instance) ads->ShowRatingPopUp();
  if (mission == kLastMission) SetActive(btnNext, true);
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerMusic(2);
  // The ad call needs both the remote settings and the ad layer to exist.
  if (RemoteValues::Instance)
    if (AdsWrapperScript* ads = AdsWrapperScript::Instance) ads->MissionOverAds();
  // On record once the clip has counted everything up and the coins have flown.
  eng::ScreenRecorder::Opened(gameObject(), "mission-complete", 3.0f);
}

void MissionCompleteHandlerScript::AddKills() { StartCoroutine(core::CountUpByOne(tKIlls, totalKillTM)); }

void MissionCompleteHandlerScript::AddHeadshot() { StartCoroutine(core::CountUpByOne(tHeadshot, headshotTM)); }

void MissionCompleteHandlerScript::AddReward() {
  if (rewardPaid_) return;  // a replayed clip must not pay twice
  StartCoroutine(PayRoutine());
}

eng::Routine MissionCompleteHandlerScript::PayRoutine() {
  // Set before the first co_await, so an AddReward that arrives while the coins are still counting
  // is turned away.
  rewardPaid_ = true;
  if (RewardedAmount > 0) SetActive(coinBurst, true);
  co_await core::PayCoins(RewardedAmount, achievedCoinsTM);
  // The balance text is refreshed after the count ends, and rewardCounted_ turns true last, so
  // whoever polls it sees a finished screen.
  SetHaveCoinTM();
  rewardCounted_ = true;
}

void MissionCompleteHandlerScript::SetHaveCoinTM() {
  if (eng::Text* t = haveCoinTM.get()) t->SetText(std::to_string(eng::Prefs::GetInt(keys::haveCoins)));
}

void MissionCompleteHandlerScript::GiveReward() {
  const MMDataPersistenceHolderScript* h = mmData.get();
  const int mission = h ? h->selectedMission : 0;
  // A missing image or a short icon list leaves the picture as it was.
  auto icon = [&](std::size_t i) {
    if (eng::Image* img = iconImage.get(); img && i < icons.size()) img->SetSprite(icons[i]);
  };
  // The two lists run in parallel: index i holds a mission and its kind. The first match ends the
  // search, so a mission listed twice earns its first entry only.
  for (std::size_t i = 0; i < rewardedLevelCount.size(); ++i) {
    if (rewardedLevelCount[i] != mission) continue;
    // A mission with no entry in rewardType falls back to kind 0, grenades.
    const int kind = i < rewardType.size() ? rewardType[i] : 0;
    if (kind == 1) {
      // The saturating add keeps a count near the int limit from wrapping round to a negative
      // value.
      eng::Prefs::SetInt(keys::haveHealthKit, core::SaturatingAdd(eng::Prefs::GetInt(keys::haveHealthKit), 2));
      if (eng::Text* t = rewardeditemText.get()) t->SetText("2 Health Kits.");
    } else if (kind == 0) {
      eng::Prefs::SetInt(keys::haveGrenades, core::SaturatingAdd(eng::Prefs::GetInt(keys::haveGrenades), 2));
      if (eng::Text* t = rewardeditemText.get()) t->SetText("2 Grenades.");
      icon(0);
    }
    SetActive(RewardedScreen, true);
    return;
  }
  // Reached only when no entry names this mission, since a match returns above.
  icon(1);
}

SORTIE_REGISTER(MissionCompleteHandlerScript, SORTIE_FIELD(headshotTM), SORTIE_FIELD(totalKillTM),
                SORTIE_FIELD(achievedCoinsTM), SORTIE_FIELD(killMultiplier), SORTIE_FIELD(headshotMultiplier),
                SORTIE_FIELD(RewardedAmount), SORTIE_FIELD(tKIlls), SORTIE_FIELD(tHeadshot),
                SORTIE_FIELD(obtainedStars), SORTIE_FIELD(mmData), SORTIE_FIELD(btnNext), SORTIE_FIELD(healthBar),
                SORTIE_FIELD(objToDisableOnStart), SORTIE_FIELD(rewardedLevelCount), SORTIE_FIELD(rewardType),
                SORTIE_FIELD(RewardedScreen), SORTIE_FIELD(icons), SORTIE_FIELD(iconImage),
                SORTIE_FIELD(rewardeditemText), SORTIE_FIELD(haveCoinTM), SORTIE_FIELD(weaponRewardScreen),
                SORTIE_FIELD(btnRewarded), SORTIE_FIELD(btnNoThanks), SORTIE_FIELD(btnHolder),
                SORTIE_FIELD(btnNextLevel), SORTIE_FIELD(coinBurst), SORTIE_OP(AddKills), SORTIE_OP(AddHeadshot),
                SORTIE_OP(AddReward), SORTIE_OP(SetHaveCoinTM), SORTIE_OP(GiveReward),
                SORTIE_OP(TriggerNoThanksAds))
