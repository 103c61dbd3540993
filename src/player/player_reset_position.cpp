#include "player/player_reset_position.h"

#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "platform/physics/collider.h"

void PlayerResetPositionScript::OnTriggerEnter(eng::Collider& other) {
  if (!other.CompareTag("Player")) return;
  EpisodeModeHandler* episode = EpisodeModeHandler::Instance;
  if (!episode) return;
  episode->SpawnPlayerOnRandomPlace();
  // Marking the point alone would leave the player falling for ever: move
  // the player onto it.
  GameManagerScript* gm = GameManagerScript::Instance;
  eng::SceneObject* spawns = episode->PSpawnHolder.get();
  eng::SceneObject* point = spawns ? spawns->transform().Find(EpisodeModeHandler::kSpawnedPointName) : nullptr;
  if (gm && point) gm->ResetPlayerFPSPosition(point);
}

SORTIE_REGISTER(PlayerResetPositionScript)
