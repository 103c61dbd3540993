/*
 * Passes the clip's three counting events on to whichever result screen is found, looking it up
 * afresh for each event, so no reference to a screen is kept.
 */
#include "mission/solo_mission_complete_animator_event_handler.h"

#include "mission/mission_complete_handler.h"
#include "mission/mission_failed_handler.h"
#include "platform/engine/world.h"

namespace {

// The member functions are template arguments, so each event names its pair of operations at
// compile time and shares one lookup.
template <auto CompleteOp, auto FailedOp>
void Relay(eng::World& w) {
  // The complete screen is tried first; if both exist, only that one gets the event.
  if (auto* c = w.FindObjectOfType<MissionCompleteHandlerScript>()) (c->*CompleteOp)();
  else if (auto* f = w.FindObjectOfType<MissionFailedHandlerScript>()) (f->*FailedOp)();
}

}  // namespace

void SoloMissionCompleteAnimatorEventHandler::AddKillCounter() {
  Relay<&MissionCompleteHandlerScript::AddKills, &MissionFailedHandlerScript::AddKills>(gameObject().world());
}

void SoloMissionCompleteAnimatorEventHandler::AddHeadshotCounter() {
  Relay<&MissionCompleteHandlerScript::AddHeadshot, &MissionFailedHandlerScript::AddHeadshot>(gameObject().world());
}

void SoloMissionCompleteAnimatorEventHandler::AddRewardCounter() {
  Relay<&MissionCompleteHandlerScript::AddReward, &MissionFailedHandlerScript::AddReward>(gameObject().world());
}

SORTIE_REGISTER(SoloMissionCompleteAnimatorEventHandler, SORTIE_OP(AddKillCounter), SORTIE_OP(AddHeadshotCounter),
                SORTIE_OP(AddRewardCounter))
