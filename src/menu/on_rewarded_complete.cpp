/*
 * Settles a completed rewarded video in two stages: first the two saved one-shot flags, each worth
 * 100 coins on TotalEarning, then the reward named by TypeofRewardE. The flags are checked
 * whatever that type is, so a single call can pay from both stages.
 */
#include "menu/on_rewarded_complete.h"

#include "core/coin_counter.h"
#include "core/saved_keys.h"
#include "mission/episode_mode_handler.h"
#include "mission/gp_ui_manager.h"
#include "platform/storage/prefs.h"
#include "player/weapon_support.h"

void OnRewardedComplete::Awake() { instance.KeepFirstAcrossLoads(this); }

void OnRewardedComplete::GiveReward() {
  using eng::Prefs;
  // The flag is cleared as it is paid, so the next video adds nothing here unless the flag has
  // been set again.
  if (Prefs::GetInt(keys::FreeCash, 0) == 1) {
    Prefs::SetInt(keys::FreeCash, 0);
    Prefs::SetInt(keys::TotalEarning, core::SaturatingAdd(Prefs::GetInt(keys::TotalEarning), 100));
  }
  if (Prefs::GetInt(keys::DoubleDailyReward, 0) == 1) {
    Prefs::SetInt(keys::TotalEarning, core::SaturatingAdd(Prefs::GetInt(keys::TotalEarning), 100));
    Prefs::SetInt(keys::DoubleDailyReward, 0);
  }
  switch (TypeofRewardE) {
    case RewardTypeEnum::DoubleCoin:
      if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->CounterAfterDoubleEarn();
      break;
    case RewardTypeEnum::FreeCash:
      // The menu hub counts its own coin label up (when there is a hub).
      player::CallOnFirst(gameObject().world(), "MainMenuHandler", "AddTotalCoins", eng::Arg(500));
      break;
    case RewardTypeEnum::FCompanion:
      if (EpisodeModeHandler* episode = EpisodeModeHandler::Instance) episode->SpawnF_CompanionOnRewardedVideo();
      break;
  }
}

SORTIE_REGISTER(OnRewardedComplete, SORTIE_OP(GiveReward))
