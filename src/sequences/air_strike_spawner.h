#pragma once
// Keeps the sky filled with enemy aircraft: while fewer than enemyCount
// live objects carry Tag, one more is made every timeSpawn seconds, near
// the spawner (random whole-metre offsets within radius on x and z), from a
// template drawn at random, and tagged with Tag.
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace AirStrike {

class EnemySpawner : public eng::Component {
  SORTIE_COMPONENT(EnemySpawner, eng::Component)
 public:
  bool Enabled = true;
  std::vector<eng::Ref<eng::SceneObject>> Objectman;
  float timeSpawn = 3;
  int enemyCount = 10;
  int radius = 10;
  std::string Tag = "Enemy";
  std::string Type = "Enemy";
  float timetemp = 0;
  int indexSpawn = 0;

  void Start() override;
  void Update() override;

 private:
  void PickTemplate();
};

}  // namespace AirStrike
