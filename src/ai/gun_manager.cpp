/*
 * Runs one soldier's weapon as a small state machine over CanFire, isFiring, isReloading and
 * bulletsLeft. Init has to come first, since Step does nothing without an owner; Activate then
 * opens CanFire. From there Step either starts Fire or, on an empty clip, asks the animator for a
 * reload. The clip is refilled only when the animation calls back through Animator_ReloadingEnd.
 */
#include "ai/gun_manager.h"

#include "ai/ai_animator.h"
#include "ai/base_enemy.h"
#include "ai/bullets_script.h"
#include "ai/target_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace TarvokAI {

void GunManager::Init(BaseEnemy& owner) {
  owner_ = &owner;
  CanFire = false;
  bulletsLeft = ClipSize;
  if (AIAnimator* anim = owner.aiAnimator.get())
    if (eng::Animator* a = anim->anim.get()) a->SetInteger("Weapon", 0);
}

void GunManager::Step() {
  if (!owner_ || owner_->isEnemyDead || isReloading || !owner_->CurrentTarget() || !CanFire) return;
  // Checked before isFiring, so an empty gun reloads even while the soldier is not firing. The
  // request repeats each step until Animator_ReloadStart sets isReloading.
  if (bulletsLeft <= 0) {
    if (ShowLogs) {
      eng::log::Debug("Bullets Zero Reloading");
      eng::log::Debug("Reloading");
    }
    if (AIAnimator* anim = owner_->aiAnimator.get()) anim->Anims_Reload(true);
    return;
  }
  if (!isFiring) return;
  eng::World& w = gameObject().world();
  // Drawn anew each step, not once per shot. With 0.2 and 0.8, no shot follows within 0.2 s of the
  // last, and one is certain at the first firing step after 0.8 s.
  const float pause = w.random().Range(FiringDelay_min, FiringDelay_max);
  const float now = static_cast<float>(w.time().time);
  if (now - lastfire > pause) {
    StartCoroutine(Fire());
    lastfire = now;
  }
}

eng::Routine GunManager::Fire() {
  TargetManager* aim = owner_ ? owner_->targetManager.get() : nullptr;
  eng::SceneObject* muzzlePoint = aim ? aim->bulletSpawnTransform.get() : nullptr;
  eng::SceneObject* bullet = Bullet.get();
  if (muzzlePoint && bullet) {
    eng::World& w = gameObject().world();
    const eng::Transform& mt = muzzlePoint->transform();
    fireRotation = eng::LookRotation(mt.forward(), mt.up());
    if (Inaccuracy > 0) {
      eng::RandomSource& rnd = w.random();
      // Multiplied on the right, the spread turns about the muzzle's own axes; an Inaccuracy of 3
      // gives up to 3 degrees of pitch and yaw, and no roll.
      fireRotation = fireRotation * eng::EulerDeg(rnd.Range(-Inaccuracy, Inaccuracy), rnd.Range(-Inaccuracy, Inaccuracy), 0);
    }
    eng::SceneObject* shot = w.Instantiate(*bullet, mt.position(), fireRotation);
    tempBullet = shot;
    // The bullet carries its shooter, so that a hit can name an attacker.
    if (auto* b = shot->GetComponent<BulletsScript>()) b->data.attacker = owner_;
    if (eng::SceneObject* flash = Muzzle.get()) flash->SetActive(true);
    if (AIAnimator* anim = owner_->aiAnimator.get()) anim->Anims_Fire();
    if (ShowLogs) eng::log::Debug("Fired");
    bulletsLeft -= 1;
  }
  // At 0.05 s the flash is out before the shortest pause of 0.2 s ends, so one shot's HideMuzzle
  // does not cut off the next flash.
  co_await eng::Wait(muzzleFlashTime);
  HideMuzzle();
}

void GunManager::HideMuzzle() {
  if (eng::SceneObject* flash = Muzzle.get()) flash->SetActive(false);
}

void GunManager::Animator_ReloadStart() {
  if (!owner_ || owner_->isEnemyDead) return;
  if (TargetManager* aim = owner_->targetManager.get()) aim->Deactivate();
  isFiring = false;
  isReloading = true;
}

void GunManager::Animator_ReloadingEnd() {
  // A reload event arriving after death must not switch firing and aiming back on.
  if (!owner_ || owner_->isEnemyDead) return;
  isFiring = true;
  isReloading = false;
  bulletsLeft = ClipSize;
  if (TargetManager* aim = owner_->targetManager.get()) aim->Activate();
  if (AIAnimator* anim = owner_->aiAnimator.get()) anim->Anims_Reload(false);
}

void GunManager::OnCharacterDeath() { CanFire = false; }
void GunManager::GunPicked() { HaveWeapon = true; }
void GunManager::Activate() { CanFire = true; }

SORTIE_REGISTER(GunManager, SORTIE_FIELD(Bullet), SORTIE_FIELD(Muzzle), SORTIE_FIELD(ClipSize),
                SORTIE_FIELD(bulletsLeft), SORTIE_FIELD(FiringDelay_min), SORTIE_FIELD(FiringDelay_max),
                SORTIE_FIELD(Inaccuracy), SORTIE_FIELD(fireRate), SORTIE_FIELD(isFiring), SORTIE_FIELD(isReloading),
                SORTIE_FIELD(CanFire), SORTIE_FIELD(HaveWeapon), SORTIE_FIELD(lastfire), SORTIE_FIELD(fireRotation),
                SORTIE_FIELD(tempBullet), SORTIE_FIELD(frames), SORTIE_FIELD(muzzleFlashTime), SORTIE_FIELD(ShowLogs),
                SORTIE_OP(Fire), SORTIE_OP(Animator_ReloadStart), SORTIE_OP(Animator_ReloadingEnd),
                SORTIE_OP(OnCharacterDeath), SORTIE_OP(GunPicked), SORTIE_OP(Activate), SORTIE_OP(HideMuzzle))

}  // namespace TarvokAI
