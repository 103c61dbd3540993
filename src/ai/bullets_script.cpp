/*
 * Moves a bullet by casting a ray over each frame's path, and turns the first hit that is not the
 * shooter into damage, an effect and a push. Start takes the first step at once, Update steers a
 * homing bullet before stepping it, and StepForward starts HitRoutine on impact. The flag hit_
 * ends the flight: once it is set, neither steering nor stepping happens again. A bullet that
 * meets nothing is removed by the delayed RemoveBullet call.
 */
#include "ai/bullets_script.h"

#include "player/damage_indicator.h"
#include "ai/base_enemy.h"
#include "ai/hit_box.h"
#include "ai/target_id.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/damage_indicator.h"

namespace TarvokAI {

namespace {

void SpawnEffect(eng::SceneObject* effect, const eng::Vec3& pos, const eng::Quat& rot, float life) {
  if (!effect) return;
  eng::World& w = eng::World::Current();
  w.Destroy(w.Instantiate(*effect, pos, rot), life);
}

}  // namespace

// Needs an identity on both ends: a bullet without an attacker, or a hit object without a TargetID
// on itself or its parents, counts as not on the same side.
bool BulletsScript::SameSide(const eng::SceneObject& hit) const {
  const BaseEnemy* shooter = data.attacker.get();
  const TargetID* own = shooter ? shooter->targetID.get() : nullptr;
  const TargetID* other = hit.GetComponentInParent<TargetID>();
  return own && other && other->GroupID == own->GroupID;
}

void BulletsScript::Start() {
  // The damage is copied into the record here, so a change to the field after Start no longer
  // reaches the target.
  data.damage = damage;
  started_ = true;
  Invoke("RemoveBullet", maxLifeTime);
  StepForward(eng::Time::deltaTime());
}

void BulletsScript::Update() {
  if (!started_ || hit_) return;
  const float dt = eng::Time::deltaTime();
  if (eng::SceneObject* t = target.get()) {
    eng::Transform& self = transform();
    const eng::Vec3 to = t->transform().position() - self.position();
    // Compares squared lengths to spare a root: the default distance of 0.5 is held as 0.25.
    if (glm::dot(to, to) < detonateSq_) {
      SpawnEffect(hitEffect.get(), self.position(), self.rotation(), hitEffectDestroyTime);
      gameObject().world().Destroy(&gameObject());
      hit_ = true;
      return;
    }
    // A direction of almost no length gives no usable rotation. Otherwise the bullet turns by a
    // fraction of the remaining angle: tracking speed 3 at a 0.02 s frame gives 0.06.
    if (glm::length(to) > 1e-5f)
      self.SetRotation(glm::slerp(self.rotation(), eng::LookRotation(to), eng::Clamp01(homingTrackingSpeed * dt)));
  }
  StepForward(dt);
}

void BulletsScript::StepForward(float dt) {
  if (hit_) return;
  eng::Transform& self = transform();
  const eng::Vec3 from = self.position();
  const eng::Vec3 dir = self.forward();
  // At speed 1000 a 0.02 s frame covers 20 units. The ray spans that whole stretch, so a thin
  // collider between two positions is still found.
  const float step = speed * dt;
  if (step <= 0) return;
  // The shooter's own body never stops its bullet.
  const BaseEnemy* shooter = data.attacker.get();
  const eng::SceneObject* shooterRoot = shooter ? &shooter->gameObject() : nullptr;
  // Asks for all hits rather than one, because the shooter's own colliders may come first and have
  // to be passed over.
  for (const eng::RaycastHit& h :
       eng::Physics::RaycastAll(from, dir, step, layerMask, eng::QueryTriggerInteraction::Ignore)) {
    if (!h.object) continue;
    if (shooterRoot && (h.object == shooterRoot || h.object->transform().IsChildOf(*shooterRoot))) continue;
    self.SetPosition(h.point);
    // Set before the routine starts, so no later frame can move the bullet or report a second hit.
    hit_ = true;
    StartCoroutine(HitRoutine(h.object, h.point, h.normal));
    return;
  }
  self.SetPosition(from + dir * step);
}

eng::Routine BulletsScript::HitRoutine(eng::SceneObject* hitObject, eng::Vec3 point, eng::Vec3 normal) {
  eng::Ref<eng::SceneObject> hitRef(hitObject);
  eng::Ref<eng::Rigidbody> body;
  // The body is looked up before the damage message goes out and held as a Ref, which is tested
  // again after the wait below.
  if (auto* c = hitObject->GetComponent<eng::Collider>()) body = c->attachedRigidbody();
  const bool tagged = hitObject->CompareTag(hitEffectTag);
  const bool player = hitObject->CompareTag(kPlayerTag);
  // The record must name the hit object before it is sent.
  data.hitter = hitObject;
  if (SameSide(*hitObject)) {
    // A comrade in the line of fire stops the bullet but takes no damage.
  } else if (tagged && hitObject->GetComponent<HitBox>()) {
    hitObject->SendMessage(damageMethodName, eng::Arg::Record(data));
  } else if (tagged) {
    // A tactical soldier's hit box takes a plain amount.
    hitObject->SendMessage(damageMethodName, data.damage);
  } else if (player) {
    // So does the player's damage entry; a shooter out of sight gets an arrow on the HUD.
    DI_System::OnPlayerHit(*hitObject, data.attacker ? &data.attacker->gameObject() : nullptr);
    hitObject->SendMessageUpwards(damageMethodName, data.damage);
  }
  const eng::Quat rot = transform().rotation();
  // A tagged comrade shows the hit effect too, though unharmed. The miss effect also stands in
  // when a tagged hit has no hitEffect; it sits 0.01 off the surface, facing along the normal.
  if ((tagged || player) && hitEffect) {
    SpawnEffect(hitEffect.get(), point, rot, hitEffectDestroyTime);
  } else if (missEffect) {
    SpawnEffect(missEffect.get(), point + normal * 0.01f, eng::LookRotation(normal), missEffectDestroyTime);
  }
  // Worked out before the wait, so that nothing after it depends on the bullet's transform.
  const eng::Vec3 push = transform().forward() * bulletForce;
  gameObject().world().Destroy(&gameObject(), timeToDestroyAfterHitting);
  co_await eng::NextFrame();
  // isKinematic is read a frame after the damage message, so a body that was released in response
  // to the hit still takes the push.
  if (eng::Rigidbody* rb = body.get(); rb && !rb->isKinematic) rb->AddForceAtPosition(push, point, eng::ForceMode::Impulse);
}

// Overwrites the detonation distance with minDistToDetonate, so SetDistToDetonate has an effect
// only when called afterwards.
void BulletsScript::SetAsHoming(eng::SceneObject* t) {
  target = t;
  detonateSq_ = minDistToDetonate * minDistToDetonate;
}

void BulletsScript::SetDistToDetonate(float x) { detonateSq_ = x * x; }

void BulletsScript::RemoveBullet() {
  // A homing bullet that runs out of time goes off where it is; a plain one vanishes without an
  // effect.
  if (target && !hit_) SpawnEffect(hitEffect.get(), transform().position(), transform().rotation(), hitEffectDestroyTime);
  gameObject().world().Destroy(&gameObject());
}

SORTIE_REGISTER(BulletsScript, SORTIE_FIELD(damageMethodName), SORTIE_FIELD(speed), SORTIE_FIELD(layerMask),
                SORTIE_FIELD(maxLifeTime), SORTIE_FIELD(damage), SORTIE_FIELD(bulletForce), SORTIE_FIELD(hitEffect),
                SORTIE_FIELD(missEffect), SORTIE_FIELD(hitEffectDestroyTime), SORTIE_FIELD(missEffectDestroyTime),
                SORTIE_FIELD(hitEffectTag), SORTIE_FIELD(timeToDestroyAfterHitting), SORTIE_FIELD(target),
                SORTIE_FIELD(homingTrackingSpeed), SORTIE_FIELD(minDistToDetonate), SORTIE_OP(SetAsHoming),
                SORTIE_OP(SetDistToDetonate), SORTIE_OP(RemoveBullet))

}  // namespace TarvokAI
