#pragma once
// The mission manager, one per gameplay scene. When the scene comes up it
// reads the player's choice from the persistent holder, switches on the
// episode's placement (or the battleground) and fixes the kill target; during
// play it counts kills and headshots, shows the multi-kill banners, arms the
// last-enemy slow motion, declares victory and hands out the mission's
// reward item.
#include <string>
#include <string_view>
#include <vector>

#include "core/mm_data_persistence_holder.h"
#include "mission/navigation_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

class playerrotate;

class GameManagerScript : public eng::Component {
  SORTIE_COMPONENT(GameManagerScript, eng::Component)
 public:
  static inline eng::SingleInstance<GameManagerScript> Instance;

  std::vector<eng::Ref<eng::SceneObject>> Enemies;          // templates the spawners copy
  std::vector<eng::Ref<eng::SceneObject>> FemaleCompanion;  // by keys::isSelectedFemaleCompanion
  eng::Ref<eng::SceneObject> fCompanionSpawnPoint;
  int ParachuteEnemys = 2;  // added to the spawner's budget for the kill target
  int spawnedEnemies = 0;
  int totalKilledEnemies = 0;
  int totalHeadshot = 0;
  bool isInvincible = false;
  eng::Ref<eng::SceneObject> player;
  eng::Ref<eng::SceneObject> playerHead;
  std::vector<eng::Ref<eng::SceneObject>> FPSPlayerData;
  eng::Ref<playerrotate> playerRotator;  // horizontal look; its normalSens is the live sensitivity
  eng::Ref<eng::SceneObject> PlaneController;
  std::vector<eng::Ref<eng::SceneObject>> missionPlacementHolder;  // one root per episode
  std::vector<eng::Ref<eng::SceneObject>> episodeModeUIData;
  eng::Ref<eng::Text> missionCounter;
  eng::Ref<eng::Text> enemiesCounter;
  eng::Ref<eng::CanvasGroup> enemyCounterHolder;
  std::vector<eng::Ref<eng::SceneObject>> TDMEnvDataHolde;  // one root per battleground
  eng::Ref<eng::SceneObject> TDMManager;
  bool _LastBullet = false;
  eng::Ref<eng::SceneObject> headshot;  // the headshot banner
  int totalInLevelEnemy = 0;
  eng::Ref<MMDataPersistenceHolderScript> mmStatsHolder;
  eng::Ref<eng::SceneObject> weaponPickHolder;
  eng::Ref<eng::SceneObject> weaponPickUp;
  eng::Ref<eng::SceneObject> parentPopupTransform;
  eng::Ref<eng::Text> doubleKillTM;
  eng::Ref<eng::SceneObject> normalKillTM;
  eng::Ref<eng::SceneObject> criticalKill;
  int killCount_ = 0;  // kills in the current multi-kill window
  eng::Ref<NavigationHandlerScript> navHandler;
  int rewardeditemID = 0;
  std::vector<int> rewardLevelIDs;  // entry i: the mission that earns reward item i
  std::vector<eng::Ref<eng::SceneObject>> rewardedItemObj;
  eng::Ref<eng::Text> rewardItemText;
  eng::Ref<eng::SceneObject> rewardPanel;
  bool isBoss = false;
  bool isOnceBoss = false;
  bool slomoOn = false;

  void Awake() override;
  void Start() override;

  // Kill counting; call right after raising totalKilledEnemies (the argument
  // is not used).
  void SetEnemyCounter(int _afterCutscene);
  void SetDoubleKillCount();
  void EnablingWeaponPickUp(eng::SceneObject* pos);
  void ShowVictory();
  // An enemy of the kill target that could not be made: the target is one
  // lower (and may be reached already).
  void DropFromKillTarget();
  void TriggerHeadshot();
  // A cosmetic damage number over the hit object: id 1 a headshot (critical),
  // 0 a body hit, anything else nothing. Returns the number shown, or 0.
  int TriggerFloatingDamage(eng::SceneObject* gamObj, int id);
  // A random soldier template: any entry but the boss (entry kBossTemplate),
  // whose death wins the mission and so is never drawn into a wave.
  eng::SceneObject* GetRandomEnemy();
  static constexpr int kBossTemplate = 3;
  eng::SceneObject* GetEnemyWithID(int enemiyID);
  void ResetPlayerFPSPosition(eng::SceneObject* playerPos);
  void ToSetFpsController(bool toSet);
  void SwitchToFPSController();
  void DoPlayerExplosionShake();
  void ToSetTouchSensitivity(float amount);
  // A scene-bound event name for the analytics facade's custom event.
  void TriggerGameLog(const std::string& log);

  // Bound in the scene.
  bool giveReward();
  void GiveMissionCompleteReward();
  void StartEnemySpawning();
  void EnablingEnemies();
  // The player controller's hit points to -1: its death follows.
  void DoPlayerDie();
  int RollDamage();
  void ResumeCameraPath() {}
  void StopCameraPath() {}
  void TriggerAds(int sceneID) {}

  // Delayed calls.
  void startSlomo();
  void SpawnEnemyWithDelay();
  void EnemyEnableWithDelay();

  // The selected mode, or -1 without a holder.
  int selectedMode() const;
  // Story and environment missions: one player against the waves of an area.
  bool soloMode() const { const int m = selectedMode(); return m == 0 || m == 2; }
  // Whether this mission's victory has been declared.
  bool victoryDeclared() const { return victoryDeclared_; }
  // The mission's objective is lost (its timer ran out): from now on no kill
  // or boss death declares a victory, the failed screen is on its way.
  void ObjectiveLost() { objectiveLost_ = true; }

  // What a reward item shows and gives, after the owned-weapon substitution.
  struct RewardItem {
    std::string caption;
    int picture = 0;
    std::string_view weaponKey;  // empty: not a weapon (or already owned)
    int weaponID = 0;
    int grenades = 0;
    int healthKits = 0;
  };
  static RewardItem ResolveRewardItem(int itemID);

 private:
  void StartStory(MMDataPersistenceHolderScript& holder);
  void DeclareVictory();
  eng::Routine RewardScreenRoutine();

  bool victoryDeclared_ = false;
  bool objectiveLost_ = false;
};
