/*
 * Finds the player marker by walking from an object up through its parents; null gives false.
 */
#include "platform/kits/air_player_manager.h"

#include "platform/engine/world.h"

namespace eng {

bool AirPlayerManager::IsPlayerAircraft(const SceneObject* o) {
  for (; o; o = o->transform().parent())
    if (o->GetComponent<AirPlayerManager>()) return true;
  return false;
}

SORTIE_REGISTER(AirPlayerManager)

}  // namespace eng
