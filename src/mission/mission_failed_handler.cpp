/*
 * Copies the attempt's counts when the screen opens, shows them at once and works out the
 * consolation coins; the later counting operations read those copies. The payment is a coroutine
 * guarded by rewardPaid_, which OnEnable clears, so each opening pays at most once.
 */
#include "mission/mission_failed_handler.h"

#include <string>

#include "core/coin_counter.h"
#include "mission/game_manager.h"
#include "services/level_events.h"

void MissionFailedHandlerScript::OnEnable() {
  if (!mmData) mmData = MMDataPersistenceHolderScript::Instance.get();
  rewardPaid_ = rewardCounted_ = false;
  // Without a manager the texts and the reward use the counts already held.
  if (const GameManagerScript* gm = GameManagerScript::Instance) {
    tKIlls = gm->totalKilledEnemies;
    tHeadshot = gm->totalHeadshot;
  }
  if (eng::Text* t = headshotTM.get()) t->SetText(std::to_string(tHeadshot));
  if (eng::Text* t = totalKillTM.get()) t->SetText(std::to_string(tKIlls));
  // Must follow the copying above: 3 kills and 1 headshot give 3 * 400 + 1 * 600 = 1800 with the
  // default multipliers.
  RewardedAmount = core::MissionReward(tKIlls, tHeadshot, killMultiplier, headshotMultiplier);
  if (const MMDataPersistenceHolderScript* h = mmData.get()) services::LogMissionLost(*h, RewardedAmount);
  for (const auto& o : objDisableOnStart)
    if (eng::SceneObject* p = o.get()) p->SetActive(false);
}

void MissionFailedHandlerScript::AddKills() { StartCoroutine(core::CountUpByOne(tKIlls, totalKillTM)); }

void MissionFailedHandlerScript::AddHeadshot() { StartCoroutine(core::CountUpByOne(tHeadshot, headshotTM)); }

void MissionFailedHandlerScript::AddReward() {
  if (rewardPaid_) return;  // a replayed clip must not pay twice
  StartCoroutine(PayRoutine());
}

eng::Routine MissionFailedHandlerScript::PayRoutine() {
  // Raised before the coroutine can suspend, so a repeated clip event during the count finds it
  // set.
  rewardPaid_ = true;
  co_await core::PayCoins(RewardedAmount, achievedCoinsTM);
  // Turns true only after PayCoins has finished.
  rewardCounted_ = true;
}

SORTIE_REGISTER(MissionFailedHandlerScript, SORTIE_FIELD(headshotTM), SORTIE_FIELD(totalKillTM),
                SORTIE_FIELD(achievedCoinsTM), SORTIE_FIELD(killMultiplier), SORTIE_FIELD(headshotMultiplier),
                SORTIE_FIELD(RewardedAmount), SORTIE_FIELD(tKIlls), SORTIE_FIELD(tHeadshot),
                SORTIE_FIELD(obtainedStars), SORTIE_FIELD(mmData), SORTIE_FIELD(healthBar),
                SORTIE_FIELD(objDisableOnStart), SORTIE_OP(AddKills), SORTIE_OP(AddHeadshot),
                SORTIE_OP(AddReward))
