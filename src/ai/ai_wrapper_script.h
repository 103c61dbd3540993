#pragma once
// Sits on every tactical soldier (story enemies, bosses, companions, team
// deathmatch soldiers): its floating health bar and the after-death steps the
// death report calls (weapon drop, layer change, last-enemy smoke, boss
// drone, map marker).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/random.h"
#include "platform/ui/image.h"

namespace eng {
class SoldierHealth;
}

class AIWrapperScript : public eng::Component {
  SORTIE_COMPONENT(AIWrapperScript, eng::Component)
 public:
  eng::Ref<eng::SceneObject> HBCanvas;
  eng::Ref<eng::Image> hBar;
  eng::Ref<eng::SoldierHealth> playerHealthHandler;  // the soldier's health, found when created
  float maxAmount = 100;
  float currentHealth = 100;
  eng::Ref<eng::SceneObject> coinExplosion;
  eng::Ref<eng::SceneObject> coinSpawnPoint;
  std::vector<eng::Ref<eng::SceneObject>> smokeHolder;
  bool isSolo = false;
  bool isFemale = false;
  bool onAim = false;
  bool isFCompanion = false;
  bool isBoss = false;
  eng::Ref<eng::SceneObject> bossDrone;
  eng::Ref<eng::SceneObject> mapMarker;
  eng::Ref<eng::SceneObject> enemyWeapon;
  eng::Ref<eng::SceneObject> Enemy;

  static constexpr float kCanvasShowTime = 2;
  static constexpr float kGunRemoveDelay = 5;
  static constexpr float kDroneBlastDamage = 1000;

  // A solo enemy's health follows the mission: 150..199 more per mission,
  // 500..999 once that passes 1000.
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void SetHealthStatus();
  static int SoloHealth(int mission, eng::RandomSource& random);

  void EnablingPlayerHBCanvas();
  void AutoDisableCanvas();
  void CoinExplosionEffect();
  void DropEnemyGun();
  void ChangeEnemyLayer();
  static void ChangeLayers(eng::SceneObject* obj, int layer);
  // Sets off the drone's explosive (named message "DoDamage" with 1000 to the
  // drone and its children).
  void DestroyBossDrone();
  void EnableSmokeOnLastEnemy();
  void MapMarkerDisabler();
};
