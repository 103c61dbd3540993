#include "mission/mission_failed_handler.h"

#include <string>

#include "mission/game_manager.h"

void MissionFailedHandlerScript::OnEnable() {
  if (!mmData) mmData = MMDataPersistenceHolderScript::Instance.get();
  if (const GameManagerScript* gm = GameManagerScript::Instance) {
    tKIlls = gm->totalKilledEnemies;
    tHeadshot = gm->totalHeadshot;
  }
  if (eng::Text* t = headshotTM.get()) t->SetText(std::to_string(tHeadshot));
  if (eng::Text* t = totalKillTM.get()) t->SetText(std::to_string(tKIlls));
  RewardedAmount = tKIlls * killMultiplier + tHeadshot * headshotMultiplier;
  for (const auto& o : objDisableOnStart)
    if (eng::SceneObject* p = o.get()) p->SetActive(false);
}

void MissionFailedHandlerScript::AddReward() {
  if (MMDataPersistenceHolderScript* h = mmData.get()) StartCoroutine(h->AddTotalCoins(RewardedAmount, achievedCoinsTM));
}

SORTIE_REGISTER(MissionFailedHandlerScript, SORTIE_FIELD(headshotTM), SORTIE_FIELD(totalKillTM),
                SORTIE_FIELD(achievedCoinsTM), SORTIE_FIELD(killMultiplier), SORTIE_FIELD(headshotMultiplier),
                SORTIE_FIELD(RewardedAmount), SORTIE_FIELD(tKIlls), SORTIE_FIELD(tHeadshot),
                SORTIE_FIELD(obtainedStars), SORTIE_FIELD(mmData), SORTIE_FIELD(healthBar),
                SORTIE_FIELD(objDisableOnStart), SORTIE_OP(AddReward))
