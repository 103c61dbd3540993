#pragma once
// What the game adds to a tactical soldier of the kit (platform/kits) when it
// is hurt and when it dies: the floating health bar, the kill voice-over,
// the weapon drop or layer change of its wrapper, and the report of the
// death, exactly once, to the mission manager (story) or to the match
// manager and the kill feed (team deathmatch).
//
// It sits on the soldier's root, next to the kit's health component, and
// needs from the kit only this:
//  - the kit's health component, after every hit that lowers its health
//    (its "Damage" and "ApplyDamage" entries and its explosion single-hit
//    path alike), sends the named message "OnSoldierDamaged" with the amount
//    (float) to its own object, after its own reduction and, on the hit that
//    first takes health to 0 or below, after its own kill (death pose or
//    rag-doll, soldier brain stopped). It goes on sending it for later hits
//    of the dead soldier (the map marker is hidden on each of them).
//  - its public fields, read and written here: `health` (float), `hitBy`,
//    `killPerson`, `killByTeamID` (int), `isOnceKill`, `once` (bool).
// The kit's health component is found on the same object.
//
// The victim's team and roster index are taken from the victim itself (its
// PlayerCompanionHandlerScript or TDM_EnemyController marker) when it dies,
// so a soldier killed only by the player is reported under its own name.
// Deaths through the kit's spread (explosion) path are reported like any
// other: the notice comes from every path.
#include "platform/engine/component.h"

class AIWrapperScript;

class TacticalDeathReport : public eng::Component {
  SORTIE_COMPONENT(TacticalDeathReport, eng::Component)
 public:
  bool ShowLogs = true;

  void Awake() override;

  // The kit's notice after a hit (see above).
  void OnSoldierDamaged(float amount);

  // Steps of a death report, public for the kit-free tests.
  // Team deathmatch kill feed and team totals. The feed row needs both names
  // (a roster index outside its roster, or no feed in the scene, shows no
  // row); the team total counts the kill either way.
  void ShowKillSlide(int killByTeamID, int hitBy, int killPerson);

 private:
  void ReportDeath();
  eng::Ref<AIWrapperScript> wrapper_;
  bool gunDropped_ = false;
};
