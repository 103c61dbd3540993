/*
 * Shows a name through the text reference and, when the component is destroyed, passes its roster
 * index to the match manager's team A spawn. Either step does nothing when its text or manager is
 * absent.
 */
#include "ai/player_companion_handler_script.h"

#include "tdm/dtm_manager_script.h"

void PlayerCompanionHandlerScript::ToSetCompanionName(std::string name) {
  if (eng::Text* t = companionName.get()) t->SetText(std::move(name));
}

void PlayerCompanionHandlerScript::OnDestroy() {
  if (DTMManagerScript* m = DTMManagerScript::Instance.get()) m->SpawnTeamACompanion(companionID);
}

SORTIE_REGISTER(PlayerCompanionHandlerScript, SORTIE_FIELD(companionID), SORTIE_FIELD(companionFlag),
                SORTIE_FIELD(companionName), SORTIE_OP(ToSetCompanionName), SORTIE_OP(ToSetCompanionFlag))
