#pragma once
// The level script of a story scene without an intro sequence: on the first
// frame it places the player at the marked spawn point of the episode's
// placement and starts the enemy waves.
#include "platform/engine/component.h"

class MissionStartScript : public eng::Component {
  SORTIE_COMPONENT(MissionStartScript, eng::Component)
 public:
  bool placePlayer = true;
  bool startSpawning = true;

  void Start() override;
  // The first wave, or the objective's opening cutscene whose end releases it.
  void StartWaves();
};
