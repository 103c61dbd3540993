#pragma once
// Level pieces that bring soldiers into a story mission: a spawn point that
// makes one soldier after a delay or once enough enemies are down, and a
// parachuting soldier replaced by a fighting one when it lands.
#include <string>

#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

class GameManagerScript;

class EnemySpawner : public eng::Component {
  SORTIE_COMPONENT(EnemySpawner, eng::Component)
 public:
  eng::Ref<eng::SceneObject> enemy;  // the soldier template
  float spawnTime = 0;
  float health = 50;
  bool isKillBaseEnabler = false;
  int spawnAfterNoOfKills = 0;
  bool isOnce = false;
  bool isRandom = false, isAssault = false, isPistol = false, isShotgun = false, isBoss = false, isRifle = false;
  bool isPatrol = false, isSearch = true, isWander = false;
  eng::Ref<GameManagerScript> GM;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void InstantiateEnemy();
  // The soldier the last spawn made (null before).
  eng::SceneObject* spawned() const { return spawned_.get(); }

 private:
  eng::Routine Spawn();
  eng::Ref<eng::SceneObject> spawned_;
};

class EnemyDive : public eng::Component {
  SORTIE_COMPONENT(EnemyDive, eng::Component)
 public:
  std::string OpenParachuteTag = "openparachute";
  eng::Ref<eng::Animator> playerAnimator;
  eng::Ref<eng::Animator> ParachuteAnimator;
  eng::Ref<eng::SceneObject> EnemytoDeploy;

  void OnTriggerEnter(eng::Collider& other) override;
  // Solid ground (anything without a body of its own) lands the diver too:
  // one that comes down beside the landing trigger would otherwise lie there
  // for good, a kill the mission could never have.
  void OnCollisionEnter(const eng::Collision& c) override;
  void Deploy();

 private:
  void Land();
  bool landed_ = false;
};
