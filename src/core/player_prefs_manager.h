#pragma once
// Seeds the preference store on the first run of the game. Placed in the
// first scene; it does nothing once keys::firstRunMarker has been written.
#include "platform/engine/component.h"
#include "platform/engine/random.h"

class PlayerPrefsManager : public eng::Component {
  SORTIE_COMPONENT(PlayerPrefsManager, eng::Component)
 public:
  void OnEnable() override;

  // The first-run table of keys::FirstRunTable, written in order with the
  // marker last, so that an interrupted run starts over in full. Does nothing
  // once the marker is set.
  static void SeedFirstRun(eng::RandomSource& random);
};
