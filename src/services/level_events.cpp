/*
 * Turns the zero-based selection in the persistence holder into level events on RemoteValues;
 * without an instance the event is dropped.
 */
#include "services/level_events.h"

#include "services/remote_values.h"

namespace services {
namespace {

// Episode and mission are counted from 1 in event names, so index 0 becomes 1; selectedMode is
// passed on unchanged.
int Env(const MMDataPersistenceHolderScript& h) { return h.selectedEpisode + 1; }
int Level(const MMDataPersistenceHolderScript& h) { return h.selectedMission + 1; }

}  // namespace

void LogMissionStart(const MMDataPersistenceHolderScript& h) {
  if (RemoteValues* r = RemoteValues::Instance) r->LogLevelStart(h.selectedMode, Env(h), Level(h));
}

void LogMissionWon(const MMDataPersistenceHolderScript& h, int score) {
  if (RemoteValues* r = RemoteValues::Instance)
    r->LogLevelCompleteSuccessful(h.selectedMode, Env(h), Level(h), static_cast<float>(score));
}

void LogMissionLost(const MMDataPersistenceHolderScript& h, int score) {
  if (RemoteValues* r = RemoteValues::Instance)
    r->LogLevelCompleteFailed(h.selectedMode, Env(h), Level(h), static_cast<float>(score));
}

}  // namespace services
