#pragma once
// The own soldier's health. Every hit it takes through a hit box costs
// twice the delivered damage; the death is handled once: the body leaves
// the hit layers, the squad stops, the attacker looks for a new target, the
// kill is counted by the mission manager and the body goes 5 s later.
#include "ai/bulletinfo.h"
#include "platform/engine/component.h"

namespace TarvokAI {

class BaseEnemy;

class HealthManager : public eng::Component {
  SORTIE_COMPONENT(HealthManager, eng::Component)
 public:
  int TotalHealth = 200;
  float Health = 200;  // TotalHealth before the first frame
  eng::Ref<eng::SceneObject> EffectOnZeroHealth;
  eng::Ref<BaseEnemy> enemyManager;
  bool once = false;  // death handled
  bool ShowLogs = true;
  float destroyDelay = 5;  // game seconds the body stays

  void Awake() override;
  void Start() override;

  // A hit delivered by a hit box (already scaled by its multiplier).
  void Damage(const bulletinfo& info);
  void OnDeath(const bulletinfo& info);
  void DestroyAfterDeath();

  bool dead() const { return once; }

 private:
  bool hitTaken_ = false;
};

}  // namespace TarvokAI
