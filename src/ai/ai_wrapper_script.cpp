/*
 * Feeds a soldier's floating health bar and carries out the steps that follow its death. Awake
 * finds the health component and, for a solo enemy, rolls its health; SetHealthStatus later
 * records the full amount that Update divides by. The bar's canvas is shown on request, and a
 * timer, an empty bar or disabling the component hides it. Scene references may be left unset, and
 * the step that needs one is then skipped.
 */
#include "ai/ai_wrapper_script.h"

#include "core/mm_data_persistence_holder.h"
#include "platform/engine/world.h"
#include "platform/kits/soldier_health.h"

int AIWrapperScript::SoloHealth(int mission, eng::RandomSource& random) {
  // Mission 3 with a roll of 70 gives 70 + 300 + 100 = 470. Mission 9 gives at least 50 + 900 +
  // 100 = 1050, so its health is always drawn again from the second range.
  const int health = random.Range(50, 100) + 100 * mission + 100;
  return health > 1000 ? random.Range(500, 1000) : health;
}

void AIWrapperScript::Awake() {
  if (!playerHealthHandler) playerHealthHandler = GetComponent<eng::SoldierHealth>();
  eng::SoldierHealth* health = playerHealthHandler.get();
  if (isSolo && health) {
    // Without the persistence holder the mission counts as 0. Soldiers that are not solo keep the
    // health they were set up with.
    const MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance.get();
    health->health = static_cast<float>(SoloHealth(holder ? holder->selectedMission : 0, gameObject().world().random()));
  }
  // The full amount is read 1.5 seconds later, so health changed by other code in that time counts
  // towards it.
  Invoke("SetHealthStatus", 1.5f);
}

void AIWrapperScript::SetHealthStatus() {
  if (eng::SoldierHealth* health = playerHealthHandler.get()) maxAmount = currentHealth = health->health;
}

void AIWrapperScript::Update() {
  eng::Image* bar = hBar.get();
  eng::SceneObject* canvas = HBCanvas.get();
  eng::SoldierHealth* health = playerHealthHandler.get();
  // The maxAmount test also guards the division below. A hidden canvas ends the update early, so
  // currentHealth is not refreshed while the bar is off.
  if (!bar || !canvas || !canvas->activeSelf() || !health || maxAmount <= 0) return;
  currentHealth = health->health;
  // Health 150 out of 200 asks for a fill of 0.75.
  bar->SetFillAmount(currentHealth / maxAmount);
  if (bar->fillAmount <= 0) canvas->SetActive(false);
}

void AIWrapperScript::OnDisable() {
  if (eng::SceneObject* c = HBCanvas.get()) c->SetActive(false);
}

void AIWrapperScript::EnablingPlayerHBCanvas() {
  if (eng::SceneObject* c = HBCanvas.get()) c->SetActive(true);
  // Drops the pending hide so that each call restarts the full time. Shown at 0 and again at 1.5
  // seconds, the bar hides at 3.5; without this the first timer would hide it at 2.
  CancelInvoke("AutoDisableCanvas");
  Invoke("AutoDisableCanvas", kCanvasShowTime);
}

void AIWrapperScript::AutoDisableCanvas() {
  if (eng::SceneObject* c = HBCanvas.get()) c->SetActive(false);
}

void AIWrapperScript::CoinExplosionEffect() {
  eng::SceneObject* tmpl = coinExplosion.get();
  eng::SceneObject* point = coinSpawnPoint.get();
  if (!tmpl || !point) return;
  gameObject().world().Instantiate(*tmpl, point->transform().position(), point->transform().rotation());
}

void AIWrapperScript::ChangeLayers(eng::SceneObject* obj, int layer) {
  if (!obj) return;
  obj->SetLayer(layer);
  // Walks the whole subtree, so child objects change layer along with their parent.
  for (eng::SceneObject* c : obj->transform().children()) ChangeLayers(c, layer);
}

void AIWrapperScript::DropEnemyGun() {
  eng::World& w = gameObject().world();
  if (eng::SceneObject* gun = enemyWeapon.get()) {
    // The removal is delayed, so the gun stays in the scene for kGunRemoveDelay, though a solo
    // enemy's gun is hidden at once.
    w.Destroy(gun, kGunRemoveDelay);
    ChangeLayers(gun, 0);
    if (isSolo) gun->SetActive(false);
  }
  // Outside the gun check: a soldier without a weapon still has its layers reset.
  ChangeLayers(Enemy.get(), 0);
}

void AIWrapperScript::ChangeEnemyLayer() { ChangeLayers(Enemy.get(), 0); }

void AIWrapperScript::DestroyBossDrone() {
  if (eng::SceneObject* drone = bossDrone.get()) drone->BroadcastMessage("DoDamage", kDroneBlastDamage);
}

void AIWrapperScript::EnableSmokeOnLastEnemy() {
  // Needed before the draw, because an empty list has no valid index to pick. If the chosen slot
  // holds no object, nothing is switched on.
  if (smokeHolder.empty()) return;
  const int i = gameObject().world().random().Range(0, static_cast<int>(smokeHolder.size()));
  if (eng::SceneObject* s = smokeHolder[static_cast<std::size_t>(i)].get()) s->SetActive(true);
}

void AIWrapperScript::MapMarkerDisabler() {
  if (eng::SceneObject* m = mapMarker.get()) m->SetActive(false);
}

SORTIE_REGISTER(AIWrapperScript, SORTIE_FIELD(HBCanvas), SORTIE_FIELD(hBar), SORTIE_FIELD(playerHealthHandler), SORTIE_FIELD(maxAmount),
                SORTIE_FIELD(currentHealth), SORTIE_FIELD(coinExplosion), SORTIE_FIELD(coinSpawnPoint),
                SORTIE_FIELD(smokeHolder), SORTIE_FIELD(isSolo), SORTIE_FIELD(isFemale), SORTIE_FIELD(onAim),
                SORTIE_FIELD(isFCompanion), SORTIE_FIELD(isBoss), SORTIE_FIELD(bossDrone), SORTIE_FIELD(mapMarker),
                SORTIE_FIELD(enemyWeapon), SORTIE_FIELD(Enemy), SORTIE_OP(EnablingPlayerHBCanvas),
                SORTIE_OP(AutoDisableCanvas), SORTIE_OP(CoinExplosionEffect), SORTIE_OP(DropEnemyGun),
                SORTIE_OP(ChangeEnemyLayer), SORTIE_OP(DestroyBossDrone), SORTIE_OP(EnableSmokeOnLastEnemy),
                SORTIE_OP(MapMarkerDisabler), SORTIE_OP(SetHealthStatus))
