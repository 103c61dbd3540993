#pragma once
// A mission's start, win and loss on the analytics facade (when the game has
// one), named by mode, environment and level as the player sees them: the
// first mission of the first episode of the story is Mode0_Env1_..._Level_1.
// The score is the mission's coin reward.
#include "core/mm_data_persistence_holder.h"

namespace services {

void LogMissionStart(const MMDataPersistenceHolderScript& holder);
void LogMissionWon(const MMDataPersistenceHolderScript& holder, int score);
void LogMissionLost(const MMDataPersistenceHolderScript& holder, int score);

}  // namespace services
