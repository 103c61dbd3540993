#pragma once
// Markers of the flight sequences, with no behaviour of their own: which
// aircraft is the player's or an enemy's, and what a wreck is worth.
#include "platform/engine/component.h"

class Plane_AI : public eng::Component {
  SORTIE_COMPONENT(Plane_AI, eng::Component)
};

class Plane_Player : public eng::Component {
  SORTIE_COMPONENT(Plane_Player, eng::Component)
};

class FlightOnDead : public eng::Component {
  SORTIE_COMPONENT(FlightOnDead, eng::Component)
};

namespace AirStrike {

class EnemyDead : public eng::Component {
  SORTIE_COMPONENT(EnemyDead, eng::Component)
 public:
  int ScoreAdd = 250;  // kept with the aircraft; the mission pays per kill instead
};

}  // namespace AirStrike
