#pragma once
// How a mission scene comes up around the mission manager: the per-level
// selector (one level object per mission and its kill count), the level
// start script (player placement, enemies a few seconds later, objects shown
// once every enemy is down), the episode scene's additive load of the
// "Controller" scene, and the spawners of the controller scene.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "platform/engine/world_static.h"

class LevelPlacemenetManager : public eng::Component {
  SORTIE_COMPONENT(LevelPlacemenetManager, eng::Component)
 public:
  static inline eng::SingleInstance<LevelPlacemenetManager> Instance;

  std::vector<eng::Ref<eng::SceneObject>> levels;  // one per mission
  std::vector<int> EnemiesInLevel;                 // each level's kill count
  std::vector<int> isKillBAse;                     // non-zero: the level is won by kills
  int SelectedLevelID = 0;
  int enemyInSelectedLevel = 0;
  bool isCompleted = false;

  void Awake() override;
  void Update() override;
  void SetKIllBAseInLevel(int levelID);
};

class LevelHandlerScript : public eng::Component {
  SORTIE_COMPONENT(LevelHandlerScript, eng::Component)
 public:
  bool isControllerDisable = false;
  eng::Ref<eng::SceneObject> fpsPlayerPos;
  bool isEnableOnClear = false;
  std::vector<eng::Ref<eng::SceneObject>> objToEnableOnAllKills;
  std::vector<eng::Ref<eng::SceneObject>> objDisableOnStart;
  std::vector<eng::Ref<eng::SceneObject>> objEnableOnStart;
  bool isOnce = false;
  float enemiesDelay = 4;

  void Start() override;
  void Update() override;
  // The first child of the scene object tagged "EnemyContainer" on.
  void EnableEnemies();
};

// In an episode scene: the environment at once, the vehicles 7 s later, and
// on the first frame the "Controller" scene (player and HUD) loaded on top.
class EpisodeDataSpawner : public eng::Component {
  SORTIE_COMPONENT(EpisodeDataSpawner, eng::Component)
 public:
  eng::Ref<eng::SceneObject> env;
  eng::Ref<eng::SceneObject> Vehicles;
  bool StartLoadingController = true;

  void Awake() override;
  void Update() override;
  void EnableVehicles();

  std::shared_ptr<eng::AsyncLoad> async;  // the pending load
};

// In the "Controller" scene: the episode's own extra objects.
class ControllerSpwaner : public eng::Component {
  SORTIE_COMPONENT(ControllerSpwaner, eng::Component)
 public:
  eng::Ref<eng::SceneObject> EpisodeData;
  std::vector<eng::Ref<eng::SceneObject>> OtherTrueExtraData;

  void Awake() override;
};

class GameSpwanerScript : public eng::Component {
  SORTIE_COMPONENT(GameSpwanerScript, eng::Component)
 public:
  eng::Ref<eng::SceneObject> gameHolder;  // a template
  eng::Ref<eng::SceneObject> Env;

  void OnEnable() override;
};
