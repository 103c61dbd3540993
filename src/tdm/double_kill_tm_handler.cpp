/*
 * Clears the mission manager's kill count when the multi-kill text is disabled.
 */
#include "tdm/double_kill_tm_handler.h"

#include "mission/game_manager.h"

void DoubleKillTMHandler::OnDisable() {
  if (GameManagerScript* gm = GameManagerScript::Instance) gm->killCount_ = 0;
}

SORTIE_REGISTER(DoubleKillTMHandler)
