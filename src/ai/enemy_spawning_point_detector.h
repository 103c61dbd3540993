#pragma once
// Collects the enemy spawn points around it (objects whose colliders are on
// the spawn-point layer within `radius`) for the story waves.
#include <vector>

#include "platform/engine/component.h"

class EnemySpawningPointDetector : public eng::Component {
  SORTIE_COMPONENT(EnemySpawningPointDetector, eng::Component)
 public:
  static constexpr int kSpawnPointLayer = 26;

  float radius = 50;
  std::vector<eng::Ref<eng::SceneObject>> surroundingEnemies;

  void Start() override;

  // Clears the list and fills it with the spawn points now within `radius`.
  std::vector<eng::Ref<eng::SceneObject>> GetEnemiesSpawningPoints();
};
