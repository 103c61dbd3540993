#pragma once
// Damage of the aircraft that is not the air weapons': FlightOnHit turns a
// collision with the scenery into a damage package for the aircraft's own
// damage component (an airport's ground takes none), and
// FlyingJetControllerScript counts the hits a jet takes from the player's
// rifles in the ground missions.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

class FlightOnHit : public eng::Component {
  SORTIE_COMPONENT(FlightOnHit, eng::Component)
 public:
  std::vector<std::string> Tag{"Scene"};
  std::string AirportTag = "Airport";
  int Damage = 100;
  std::vector<eng::AudioClip*> SoundOnHit;

  void OnCollisionEnter(const eng::Collision& c) override;
};

class FlyingJetControllerScript : public eng::Component {
  SORTIE_COMPONENT(FlyingJetControllerScript, eng::Component)
 public:
  float Damage = 400;  // hit points left
  bool isOnce = false; // set the first time they run out

  void DoDamage(float amount);

 private:
  bool spent_ = false;
};
