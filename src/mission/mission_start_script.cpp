/*
 * Sets up a solo mission through the shared game manager and episode handler: the player is placed
 * first, then the waves are released, directly or by way of a cutscene. Outside solo mode Start
 * does nothing.
 */
#include "mission/mission_start_script.h"

#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "mission/story_objectives.h"

void MissionStartScript::Start() {
  GameManagerScript* gm = GameManagerScript::Instance;
  EpisodeModeHandler* episode = EpisodeModeHandler::Instance;
  if (!gm || !episode || !gm->soloMode()) return;
  if (placePlayer) {
    eng::SceneObject* spawns = episode->PSpawnHolder.get();
    // Without a marked point, placement falls back to the episode's own reset.
    eng::SceneObject* point = spawns ? spawns->transform().Find(EpisodeModeHandler::kSpawnedPointName) : nullptr;
    if (point) gm->ResetPlayerFPSPosition(point);
    else episode->ResetPlayerPos_();
  }
  if (startSpawning) StartWaves();
}

void MissionStartScript::StartWaves() {
  GameManagerScript* gm = GameManagerScript::Instance;
  if (!gm) return;
  // An objective mission opens with its cutscene, whose end releases the first wave.
  CutsceneManager* cutscenes = CutsceneManager::Instance.get();
  // Waves start here only if no cutscene plays; otherwise they would run during it.
  if (!cutscenes || !cutscenes->PlayForCurrentMode()) gm->StartEnemySpawning();
}

SORTIE_REGISTER(MissionStartScript, SORTIE_FIELD(placePlayer), SORTIE_FIELD(startSpawning), SORTIE_OP(StartWaves))
