#pragma once
// Story-mission play: turns the chosen mission into an enemy budget, releases
// enemies in waves at spawn points, marks the player's spawn point, places a
// companion, and forwards the end of the mission to the HUD.
#include <vector>

#include "core/mm_data_persistence_holder.h"
#include "core/story_mode.h"
#include "platform/engine/component.h"
#include "platform/engine/random.h"
#include "platform/engine/world_static.h"

class GameManagerScript;
class GP_UIManagerScript;

class EpisodeModeHandler : public eng::Component {
  SORTIE_COMPONENT(EpisodeModeHandler, eng::Component)
 public:
  static inline eng::SingleInstance<EpisodeModeHandler> Instance;
  // The name the chosen player spawn point takes.
  static constexpr const char* kSpawnedPointName = "Spawned POINT";

  int selectedLevelCount = 0;
  int enemiesInSelectedLevel = 0;
  eng::Ref<GameManagerScript> GM;
  eng::Ref<MMDataPersistenceHolderScript> msh;
  eng::Ref<eng::SceneObject> PSpawnHolder;  // children: player spawn points
  eng::Ref<eng::SceneObject> SSpawnHolder;  // children: fallback enemy spawn points
  int maxEnemiesToBeSpawn = 4;
  int aliveEnemies = 0;
  int killedEnemies = 0;
  int onHoldEnemies = 0;
  std::vector<eng::Ref<eng::SceneObject>> EnemiesSpawnPoints;
  bool allEnemiesSpawned = false;
  eng::Ref<GP_UIManagerScript> UIManager_;
  bool isOnceFCompanion = false;

  void Awake() override;
  void OnEnable() override;

  // Releases the next wave: 3 to 7 enemies while the budget lasts.
  void SpawnEnemy();
  void SpawnPlayerOnRandomPlace();
  void SpawnF_CompanionOnRewardedVideo();
  void ResetPlayerPos_();
  void ShowVictoryTag();
  void ShowMissionCompleteScreen();
  void ShowMissionCompleteWithOutDelay();

  // The enemy budget of `mission` (0-based): drawn (and stored back into
  // `stats`) when the mission asks for a random count or has no data, else
  // the fixed count; more than 25 becomes a draw from 25..29.
  static int ComputeBudget(LevelStats* stats, int mission, eng::RandomSource& random);
  // Every tenth mission (10, 20, ... counted from 1) ends with a boss as the
  // last enemy of its budget.
  static bool IsBossMission(int mission) { return mission >= 0 && mission % 10 == 9; }
  // The kind the result line names: "bomb", "flag", "rescue", "boss" or "waves".
  static const char* KindName(F_storyMode::StoryModeType mode, int mission);

 private:
  GP_UIManagerScript* Hud();
  // The kind of the chosen mission from the holder's level list into the
  // story record, and this area's objective zone shown when it has one.
  void SetUpObjective(const MMDataPersistenceHolderScript* holder);
  // One enemy of the budget at a spawn point (a detected one, else a fallback
  // point, else this handler's own place). False when there is no enemy
  // template to copy.
  bool PlaceOneEnemy();
  eng::SceneObject* RandomChild(eng::SceneObject* holder);
};
