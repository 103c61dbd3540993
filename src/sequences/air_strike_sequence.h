#pragma once
// The air-strike mission: on the missions the sequence table marks with an
// air strike, the area's air rig takes the mission over. Its flight content
// (the player's jet, the chase camera, the enemy spawner, the patrol routes,
// the mountains and the airfield) comes on, the on-foot player and his
// controls stay out of play, the ground waves are not released, and the
// kill target becomes the number of aircraft to shoot down. Enemy aircraft
// the player brings down count as the mission's kills (AircraftDownReport,
// on each enemy aircraft), so victory, coins per kill and the result screen
// are the story mission's own; the jet lost (to the scenery or to enemy
// fire) ends the mission with the mission-failed screen, 3 s later.
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

class AirStrikeSequence : public eng::Component {
  SORTIE_COMPONENT(AirStrikeSequence, eng::Component)
 public:
  static inline eng::SingleInstance<AirStrikeSequence> Instance;
  static constexpr float kFailedScreenDelay = 3;

  eng::Ref<eng::SceneObject> Flight;     // the rig's content, switched on for an air strike
  eng::Ref<eng::SceneObject> PlayerJet;  // the player's aircraft
  int baseKills = 4;       // aircraft to shoot down in the first ten missions
  int killsPerTen = 1;     // and one more every ten missions after
  int maxKills = 8;
  float fogStart = 350;    // metres: the area's fog pushed out for the flight
  float fogEnd = 2600;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The aircraft to shoot down in `mission` (0-based).
  int KillsFor(int mission) const;
  bool flying() const { return flying_; }
  // The jet has been in the air a while: the sequence was really played.
  bool played() const { return flightTime_ >= 3; }
  bool jetLost() const { return jetLost_; }
  void ShowFailedScreen();

 private:
  bool flying_ = false;
  bool jetLost_ = false;
  bool controlsHidden_ = false;
  bool wonLogged_ = false;
  float flightTime_ = 0;
};

// On an enemy aircraft: its destruction by the player's aircraft is one kill
// of the mission, reported once however many hits reach the wreck.
class AircraftDownReport : public eng::Component {
  SORTIE_COMPONENT(AircraftDownReport, eng::Component)
 public:
  bool reported = false;
  void OnAircraftDestroyed(eng::SceneObject* killer);
};
