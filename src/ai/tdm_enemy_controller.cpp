/*
 * Passes the soldier's roster index to the match manager's team B spawn when the component is
 * destroyed, provided a manager exists.
 */
#include "ai/tdm_enemy_controller.h"

#include "tdm/dtm_manager_script.h"

void TDM_EnemyController::OnDestroy() {
  if (DTMManagerScript* m = DTMManagerScript::Instance.get()) m->SpawnTeamBCompanion(companionID);
}

SORTIE_REGISTER(TDM_EnemyController, SORTIE_FIELD(companionID))
