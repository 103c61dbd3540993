#pragma once
// The jump opening of a story mission, on the plane rig's root. As the rig
// wakes it reads the player's choice and the mission table: in a mission
// that opens with a jump it switches the rig's flight part on (the plane
// set, the triggers, the falling body), keeps the on-foot player out of play
// until the landing, hides the HUD's on-foot buttons, and holds back the
// level start (the player's placement and the first wave). The area's
// sentries stand down: the paratroopers who follow the jump take their
// place in the kill target. In every other mission it does nothing and the
// flight part stays hidden.
//
// SwitchToFirstPerson is the falling body's landing listener: the on-foot
// player comes into play where the body came down, facing into the area,
// the HUD's buttons come back, the flight part goes away and the first wave
// is released.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class SkyDiveController;

class SkyDiveOpening : public eng::Component {
  SORTIE_COMPONENT(SkyDiveOpening, eng::Component)
 public:
  eng::Ref<eng::SceneObject> Flight;  // shown only in a jump mission
  eng::Ref<SkyDiveController> Diver;
  eng::Ref<eng::SceneObject> LandingZone;  // the "landing" trigger the dive aims for
  eng::Ref<eng::SceneObject> LandingSpot;  // moved to where the body came down
  std::vector<eng::Ref<eng::SceneObject>> HideInFlight;  // HUD buttons of the on-foot player
  float LandingFacing = 0;  // the on-foot player's heading after the landing, degrees

  void Awake() override;
  void Update() override;
  void SwitchToFirstPerson();

  // This mission opens with the jump.
  bool jumpMission() const { return jump_; }
  // The landing listeners have put the on-foot player into play.
  bool landed() const { return landed_; }

 private:
  eng::Routine PutFlightAway();
  bool jump_ = false;
  bool aboard_ = false;  // the on-foot player is still to be taken out of play
  bool landed_ = false;
};
