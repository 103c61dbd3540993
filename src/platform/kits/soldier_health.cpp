/*
 * Takes damage off a soldier's shields and health and carries out its death. Damage,
 * SingleHitDamage and Kill all end in Reduce, which lowers the values, then tells the brain or
 * calls Die, and sends the damage message last. Spread damage waits in pendingSpread_ until
 * LateUpdate, so several parts caught by one blast count as one hit.
 */
#include "platform/kits/soldier_health.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/engine/world.h"
#include "platform/kits/tactical_soldier.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace eng {

void SoldierHealth::Update() {
  if (dead_ || shields >= maxShields) return;
  const TimeState& t = gameObject().world().time();
  // A negative lastHitTime_ means never hit, so shields that start below the maximum refill
  // without the wait.
  if (lastHitTime_ >= 0 && t.time - lastHitTime_ < shieldRegenDelay) return;
  shields = std::min(maxShields, shields + shieldRegenRate * t.deltaTime);
}

void SoldierHealth::LateUpdate() {
  if (pendingSpread_ <= 0) return;
  const float amount = pendingSpread_;
  // Cleared before the hit is dealt, so spread damage added by a listener during the call is kept
  // for the next LateUpdate.
  pendingSpread_ = 0;
  SingleHitDamage(amount);
}

void SoldierHealth::NoteHitSource(SceneObject* shooter, const Vec3& direction) {
  lastShooter_.Reset(shooter);
  lastHitDirection_ = direction;
}

void SoldierHealth::Damage(float amount) {
  // Written as a negation so that NaN is turned away along with zero and negative amounts.
  if (!(amount > 0)) return;
  // The switch lasts: nothing here sets isAnimDie back, so a soldier who survives such a hit still
  // drops as a rag-doll later.
  if (!dead_ && amount > kRagdollDamage) isAnimDie = false;
  Reduce(amount);
}

void SoldierHealth::SingleHitDamage(float amount) {
  if (!(amount > 0)) return;
  Reduce(amount);
}

void SoldierHealth::Kill() {
  if (dead_) return;
  // Enough to get through the shields as well: health 100 and shields 50 make a hit of 151, which
  // leaves health at -1 when shields block.
  Reduce(std::max(health, 0.0f) + shields + 1);
}

void SoldierHealth::Reduce(float amount) {
  if (!dead_) {
    if (shieldsBlockDamage) {
      // Shields of 30 against a hit of 50 absorb 30, and health loses the other 20.
      const float absorbed = std::clamp(shields, 0.0f, amount);
      shields -= absorbed;
      health -= amount - absorbed;
    } else {
      health -= amount;
      shields = std::max(0.0f, shields - amount);
    }
    lastHitTime_ = gameObject().world().time().time;
    SceneObject* shooter = lastShooter_.get();
    const Vec3 dir = lastHitDirection_;
    lastShooter_.Reset();
    lastHitDirection_ = Vec3(0);
    if (health > 0) {
      if (auto* brain = GetComponent<TacticalSoldier>()) brain->OnHurt(amount, shooter, dir);
    } else {
      Die(!isAnimDie);
    }
  }
  // The game's report listens here, for hits of the dead too.
  SendMessage("OnSoldierDamaged", amount);
}

void SoldierHealth::Die(bool ragdoll) {
  // Set before the brain is told, so damage or a Kill coming back from OnDeath cannot start a
  // second death.
  dead_ = true;
  if (auto* brain = GetComponent<TacticalSoldier>()) brain->OnDeath();
  if (!ragdoll) {
    if (auto* anim = GetComponent<Animator>()) {
      const int pose = gameObject().world().random().Range(0, 2);
      anim->SetTrigger(pose == 0 ? "isDie0" : "isDie1");
    }
  } else {
    Ragdoll();
  }
  SetEnabled(false);
  if (removeBodyAfter >= 0) gameObject().world().Destroy(&gameObject(), removeBodyAfter);
}

void SoldierHealth::Ragdoll() {
  // With the animator off, SoldierPoser stops writing part transforms, which would otherwise fight
  // the physics.
  if (auto* anim = GetComponent<Animator>()) anim->SetEnabled(false);
  for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>()) {
    rb->isKinematic = false;
    rb->useGravity = true;
  }
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) c->SetEnabled(true);
  // Thrown the way the last hit went (backward when it did not say), and
  // toppling over.
  Vec3 dir = lastHitDirection_;
  dir.y = 0;
  if (glm::length(dir) < 1e-4f) dir = -transform().forward();
  dir = glm::normalize(dir);
  // Spinning about this axis carries the top of the body toward dir: for dir +Z the axis is +X.
  const Vec3 axis = glm::cross(Vec3(0, 1, 0), dir);
  for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>()) {
    // A velocity change ignores mass, so light and heavy parts set off at the same speed.
    rb->AddForce(dir * 3.0f + Vec3(0, 1.5f, 0), ForceMode::VelocityChange);
    rb->SetAngularVelocity(axis * 4.0f);
  }
}

SORTIE_REGISTER(SoldierHealth, SORTIE_FIELD(health), SORTIE_FIELD(shields), SORTIE_FIELD(maxShields),
                SORTIE_FIELD(shieldsBlockDamage), SORTIE_FIELD(shieldRegenDelay), SORTIE_FIELD(shieldRegenRate),
                SORTIE_FIELD(staggerDamage), SORTIE_FIELD(removeBodyAfter), SORTIE_FIELD(hitBy), SORTIE_FIELD(enemyWrapper),
                SORTIE_FIELD(killPerson), SORTIE_FIELD(killByTeamID), SORTIE_FIELD(isOnceKill), SORTIE_FIELD(once),
                SORTIE_FIELD(isAnimDie), SORTIE_FIELD(isCompanion), SORTIE_OP(Damage),
                ::eng::reflect::Op("ApplyDamage", &SoldierHealth::ApplyDamage), SORTIE_OP(SingleHitDamage),
                SORTIE_OP(Kill))

}  // namespace eng
