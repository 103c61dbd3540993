/*
 * Turns damage, or the player's step on a mine, into a single explosion. The spawned template may
 * carry explosionForce, whose Blast sends damage to mines and barrels in reach, so one can set off
 * the next. A mine is destroyed afterwards, while a barrel stays and swaps its intact model for
 * the wreck.
 */
#include "player/explosives.h"

#include "mission/game_manager.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "player/playercontroller.h"

namespace {

void Explode(eng::World& w, const eng::Ref<eng::SceneObject>& explosion, const eng::Transform& at) {
  if (eng::SceneObject* t = explosion.get()) w.Instantiate(*t, at.position(), eng::Quat(1, 0, 0, 0));
}

}  // namespace

// ---------------------------------------------------------------- land mine

void LandMineHandler::OnTriggerEnter(eng::Collider& other) {
  // isDroneFireSFX only turns off the step trigger; such a mine still goes off through DoDamage.
  if (spent_ || isDroneFireSFX || !other.gameObject().CompareTag("Player")) return;
  GoOff(onCollisionExplosion);
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) gm->DoPlayerExplosionShake();
  if (auto* pc = other.gameObject().GetComponentInParent<playercontroller>()) pc->Damage(kStepDamage);
}

void LandMineHandler::DoDamage(float amount) {
  if (spent_) return;
  // Here damage is the strength the mine has left: at 100, a blast of 150 leaves -50 and sets it
  // off.
  damage -= amount;
  if (damage <= 0) GoOff(landMineDestroyedExplosion);
}

void LandMineHandler::GoOff(const eng::Ref<eng::SceneObject>& explosion) {
  // Once: a blast that sets it off reaches it again through its other colliders.
  spent_ = true;
  Explode(gameObject().world(), explosion, transform());
  gameObject().world().Destroy(&gameObject());
}

// ---------------------------------------------------------------- barrel

void ExplosiveBarrel::Damage(float amount) {
  if (exploded_) return;
  health -= amount;
  if (health > 0) return;
  // The barrel is hidden, not destroyed, so this flag is what stops later damage from exploding it
  // again.
  exploded_ = true;
  Explode(gameObject().world(), explosion, transform());
  if (eng::SceneObject* w = wreck.get()) w->SetActive(true);
  // Without intact the whole object is switched off, which would also hide a wreck placed under
  // it.
  eng::SceneObject* body = intact ? intact.get() : &gameObject();
  body->SetActive(false);
}

// ---------------------------------------------------------------- wreck

void ObjToExplodeScript::OnEnable() {
  for (const auto& o : objToEnableOnStart)
    if (eng::SceneObject* p = o.get()) p->SetActive(true);
}

SORTIE_REGISTER(LandMineHandler, SORTIE_FIELD(damage), SORTIE_FIELD(landMineDestroyedExplosion),
                SORTIE_FIELD(onCollisionExplosion), SORTIE_FIELD(isDroneFireSFX), SORTIE_OP(DoDamage))
SORTIE_REGISTER(ExplosiveBarrel, SORTIE_FIELD(health), SORTIE_FIELD(explosion), SORTIE_FIELD(intact),
                SORTIE_FIELD(wreck), SORTIE_OP(Damage))
SORTIE_REGISTER(ObjToExplodeScript, SORTIE_FIELD(objToEnableOnStart))
