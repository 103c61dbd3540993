/*
 * Brings soldiers into the level in two ways. EnemySpawner starts a routine, either when enabled
 * or once the kill count is reached, that waits, picks a template, copies it, sets the copy's
 * health and switches the spawner off. EnemyDive waits for a landing trigger or solid ground, then
 * replaces itself with a copy of its own template after a short delay. The spawner takes its kill
 * count and most templates from the game manager, and falls back on its own enemy field without
 * one.
 */
#include "ai/enemy_spawner.h"

#include "ai/health_manager.h"
#include "mission/game_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/kits/soldier_health.h"
#include "platform/kits/tactical_soldier.h"

void EnemySpawner::Awake() {
  GM = GameManagerScript::Instance.get();
  if (!GM) GM = gameObject().world().FindObjectOfType<GameManagerScript>();
}

void EnemySpawner::OnEnable() {
  // A spawner that waits for kills is left to Update; the other kind spawns on every enable.
  if (!isKillBaseEnabler) InstantiateEnemy();
}

void EnemySpawner::Update() {
  if (!isKillBaseEnabler || isOnce) return;
  const GameManagerScript* gm = GM.get();
  if (!gm || gm->totalKilledEnemies < spawnAfterNoOfKills) return;
  // Set before the routine starts, because Update keeps running during the spawn delay and would
  // start another one each frame.
  isOnce = true;
  InstantiateEnemy();
}

void EnemySpawner::InstantiateEnemy() { StartCoroutine(Spawn()); }

eng::Routine EnemySpawner::Spawn() {
  // Delays above 50 are replaced by 3 seconds: 50 waits 50, 60 waits 3.
  co_await eng::Wait(spawnTime > 50 ? 3.0f : spawnTime);
  eng::World& w = gameObject().world();
  GameManagerScript* gm = GM.get();
  eng::SceneObject* tmpl = enemy.get();
  if (gm && isRandom) {
    // The upper bound is exclusive, as in the health draw below, so this picks template 0 or 1.
    tmpl = gm->GetEnemyWithID(w.random().Range(0, 2));
  } else if (gm) {
    // The first flag set in this order wins. With none set, or no template under that number, the
    // spawner's own enemy is used.
    int id = -1;
    if (isAssault) id = 2;
    else if (isPistol) id = 0;
    else if (isShotgun) id = 1;
    else if (isBoss) id = GameManagerScript::kBossTemplate;
    else if (isRifle) id = 4;
    if (id >= 0)
      if (eng::SceneObject* t = gm->GetEnemyWithID(id)) tmpl = t;
    if (tmpl)
      if (auto* soldier = tmpl->GetComponentInChildren<eng::TacticalSoldier>(true)) {
        // Written to the template before copying, so the copy starts with it and the template
        // keeps it for later spawns. Patrol beats search, which is on by default; with no flag set
        // the template's behaviour stays.
        if (isPatrol) soldier->idleBehaviour = eng::IdleBehaviour::Patrol;
        else if (isSearch) soldier->idleBehaviour = eng::IdleBehaviour::Search;
        else if (isWander) soldier->idleBehaviour = eng::IdleBehaviour::Wander;
      }
  }
  if (!tmpl) {
    eng::log::Warn("enemy spawner '", gameObject().Path(), "': no soldier template");
    co_return;
  }
  eng::SceneObject* copy = w.Instantiate(*tmpl, transform().position(), transform().rotation());
  copy->SetActive(true);
  // A weak setting is raised to a draw from 250..399, kept for later spawns.
  if (health < 200) health = static_cast<float>(w.random().Range(250, 400));
  // The copy may carry either kind of health component, so both are tried, inactive children
  // included.
  if (auto* h = copy->GetComponentInChildren<TarvokAI::HealthManager>(true)) {
    h->TotalHealth = static_cast<int>(health);
    h->Health = health;
  }
  if (auto* h = copy->GetComponentInChildren<eng::SoldierHealth>(true)) h->health = health;
  spawned_.Reset(copy);
  // Enabling the spawner again leads back through OnEnable, so one that does not wait for kills
  // then makes another soldier.
  gameObject().SetActive(false);
}

SORTIE_REGISTER(EnemySpawner, SORTIE_FIELD(enemy), SORTIE_FIELD(spawnTime), SORTIE_FIELD(health),
                SORTIE_FIELD(isKillBaseEnabler), SORTIE_FIELD(spawnAfterNoOfKills), SORTIE_FIELD(isOnce),
                SORTIE_FIELD(isRandom), SORTIE_FIELD(isAssault), SORTIE_FIELD(isPistol), SORTIE_FIELD(isShotgun),
                SORTIE_FIELD(isBoss), SORTIE_FIELD(isRifle), SORTIE_FIELD(isPatrol), SORTIE_FIELD(isSearch),
                SORTIE_FIELD(isWander), SORTIE_FIELD(GM), SORTIE_OP(InstantiateEnemy))

void EnemyDive::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().CompareTag(OpenParachuteTag)) {
    if (playerAnimator) playerAnimator->SetBool("OpenPerachute", true);
    // Diver and parachute have separate animators with their own parameter names; either may be
    // missing.
    if (ParachuteAnimator) ParachuteAnimator->SetBool("opening", true);
  } else if (other.gameObject().CompareTag("landing")) {
    Land();
  }
}

void EnemyDive::OnCollisionEnter(const eng::Collision& c) {
  if (!c.rigidbody) Land();
}

void EnemyDive::Land() {
  // Once: the trigger and the ground both land it, and two deployments would
  // be two soldiers for one diver.
  if (landed_) return;
  landed_ = true;
  eng::log::Debug("landed");
  // The diver stays on the ground for 0.8 seconds before the swap.
  Invoke("Deploy", 0.8f);
}

void EnemyDive::Deploy() {
  eng::World& w = gameObject().world();
  // The copy takes the diver's place and facing, so it is made before the diver is destroyed.
  // Without a template the diver just disappears.
  if (eng::SceneObject* t = EnemytoDeploy.get())
    w.Instantiate(*t, transform().position(), transform().rotation())->SetActive(true);
  w.Destroy(&gameObject());
}

SORTIE_REGISTER(EnemyDive, SORTIE_FIELD(OpenParachuteTag), SORTIE_FIELD(playerAnimator),
                SORTIE_FIELD(ParachuteAnimator), SORTIE_FIELD(EnemytoDeploy), SORTIE_OP(Deploy))
