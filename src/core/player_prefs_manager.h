#pragma once
// Seeds the preference store on the first run of the game. Placed in the
// first scene; it does nothing once "v1.0" has been written.
#include "platform/engine/component.h"
#include "platform/engine/random.h"

class PlayerPrefsManager : public eng::Component {
  SORTIE_COMPONENT(PlayerPrefsManager, eng::Component)
 public:
  void OnEnable() override;

  // The first-run values, written in order with "v1.0" last, so that an
  // interrupted run starts over in full. Does nothing when "v1.0" is set.
  static void SeedFirstRun(eng::RandomSource& random);
};
