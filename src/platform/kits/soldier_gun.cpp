/*
 * Turns a soldier's held trigger into timed bursts of bullets. Pull is the gate: it refuses while
 * stopped, reloading or before nextShot_, then hands over to FireOne, which spends a round,
 * scatters the pellets by SpreadFor and raises flash, sound and noise. Update finishes what those
 * calls began by comparing game time with reloadDone_ and flashOff_, so the clip is refilled there
 * and not in StartReload. Stop is final, as nothing here clears stopped_.
 */
#include "platform/kits/soldier_gun.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"
#include "platform/kits/combat_noise.h"
#include "platform/kits/soldier_bullet.h"
#include "platform/kits/tactical_soldier.h"
#include "platform/render/particle_system.h"

namespace eng {

void SoldierGun::Awake() {
  soldier_ = GetComponent<TacticalSoldier>();
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
  // A scene value outside the clip is pulled into 0..clipSize, so the empty and full tests start
  // from a valid count.
  bulletsLeft = std::clamp(bulletsLeft, 0, clipSize);
  if (SceneObject* f = flashLight.get()) f->SetActive(false);
}

void SoldierGun::Update() {
  const double now = gameObject().world().time().time;
  if (reloading_ && now >= reloadDone_) {
    reloading_ = false;
    bulletsLeft = clipSize;
    if (auto* anim = GetComponent<Animator>()) anim->SetBool("Reload", false);
  }
  // A negative flashOff_ means no light is waiting to go out, so the object is switched off once
  // per flash and not on every frame.
  if (flashOff_ >= 0 && now >= flashOff_) {
    flashOff_ = -1;
    if (SceneObject* f = flashLight.get()) f->SetActive(false);
  }
}

// With the defaults, a target 20 units away gives 1.2 + 0.05 * 20 = 2.2 degrees; moving at 5 units
// per second it adds 2.5, and an aim held 0.6 of 1.2 seconds adds 2 more, 6.7 in all. Crouching
// scales that whole sum, to about 5. The target's part stops growing at 10 units per second.
float SoldierGun::SpreadFor(const Vec3& from, const Aim& aim) const {
  const float dist = glm::length(aim.point - from);
  float s = baseSpread + spreadPerMetre * dist;
  s += movingTargetSpread * std::min(aim.targetSpeed / 5.0f, 2.0f);
  if (aim.shooterMoving) s += movingShooterSpread;
  if (settleTime > 0) s += settleSpread * (1.0f - Clamp01(aim.heldFor / settleTime));
  if (aim.crouched) s *= 0.75f;
  return s;
}

bool SoldierGun::Pull(const Aim& aim) {
  if (stopped_ || reloading_) return false;
  if (bulletsLeft <= 0) {
    StartReload();
    return false;
  }
  // Set before the rhythm test, so Release also knows of a trigger held through a pause.
  triggerHeld_ = true;
  const double now = gameObject().world().time().time;
  if (now < nextShot_) return false;
  RandomSource& rnd = gameObject().world().random();
  // A length is drawn only when the last burst is used up. The std::max keeps the bounds in order
  // when burstMax is set below burstMin.
  if (burstLeft_ <= 0) burstLeft_ = rnd.Range(burstMin, std::max(burstMin, burstMax) + 1);
  FireOne(aim);
  // A burst of 3 fires at about 0, 0.11 and 0.22 s, then waits 0.45 to 1.1 s. Times count from the
  // current frame, so a late frame is not made up with extra shots.
  if (--burstLeft_ <= 0) nextShot_ = now + rnd.Range(burstPauseMin, std::max(burstPauseMin, burstPauseMax));
  else nextShot_ = now + shotInterval;
  if (bulletsLeft <= 0) StartReload();
  return true;
}

void SoldierGun::Release() {
  if (!triggerHeld_) return;
  triggerHeld_ = false;
  // A burst cut short still leaves a breath before the next one.
  if (burstLeft_ > 0) {
    burstLeft_ = 0;
    // The later time wins, so letting go never brings the next shot forward.
    nextShot_ = std::max(nextShot_, gameObject().world().time().time + burstPauseMin);
  }
}

void SoldierGun::StartReload() {
  // A full clip or a reload under way is left alone, so repeated calls do not push reloadDone_
  // back.
  if (stopped_ || reloading_ || bulletsLeft >= clipSize) return;
  reloading_ = true;
  burstLeft_ = 0;
  reloadDone_ = gameObject().world().time().time + reloadTime;
  if (auto* anim = GetComponent<Animator>()) anim->SetBool("Reload", true);
  if (AudioSource* a = audioSource.get(); a && reloadSound) a->PlayOneShot(reloadSound, 0.8f);
}

void SoldierGun::Stop() {
  stopped_ = true;
  reloading_ = false;
  triggerHeld_ = false;
  if (SceneObject* f = flashLight.get()) f->SetActive(false);
}

// Tests only the stop flag and the clip, so a direct call also fires between bursts or during a
// reload.
void SoldierGun::FireOne(const Aim& aim) {
  if (stopped_ || bulletsLeft <= 0) return;
  World& w = gameObject().world();
  SceneObject* m = muzzle.get();
  const Vec3 from = m ? m->transform().position() : transform().position() + Vec3(0, 1.4f, 0);
  Vec3 dir = aim.point - from;
  // An aim point on the muzzle itself has no direction to normalize, so the shot follows the
  // barrel.
  if (glm::length(dir) < 1e-4f) dir = m ? m->transform().forward() : transform().forward();
  dir = glm::normalize(dir);

  // A point in the cone, uniform over its disc.
  RandomSource& rnd = w.random();
  const float spread = SpreadFor(from, aim) * kDeg2Rad;
  const Quat look = LookRotation(dir);
  // One round and one count per shot, however many pellets fly. SoldierPoser watches the count to
  // start its kick.
  bulletsLeft -= 1;
  shots_ += 1;
  const int team = soldier_ ? soldier_->team : -1;
  SceneObject* tmpl = bullet.get();
  for (int p = 0; tmpl && p < std::max(1, pellets); ++p) {
    // The square root evens out the area: a draw of 0.25 lands at half the radius, which encloses
    // a quarter of the disc.
    const float off = std::tan(spread) * std::sqrt(rnd.Value());
    const float roll = rnd.Range(0.0f, 6.2831853f);
    const Vec3 shot = glm::normalize(look * Vec3(off * std::cos(roll), off * std::sin(roll), 1.0f));
    SceneObject* b = w.Instantiate(*tmpl, from, LookRotation(shot));
    if (auto* sb = b->GetComponent<SoldierBullet>()) {
      sb->damage = damage;
      sb->speed = bulletSpeed;
      // Lifetime stands in for range: 60 / 90 gives about 0.67 s of flight. The floor of 1 keeps a
      // zero speed from dividing by zero.
      sb->maxLifeTime = std::max(0.05f, range / std::max(1.0f, bulletSpeed));
      sb->shooterId = soldier_ ? soldier_->shooterId : -1;
      sb->team = team;
      sb->shooter.Reset(&gameObject());
      // The first step now, so a point-blank shot lands this frame.
      sb->Step(bulletSpeed * w.time().deltaTime);
    }
  }
  Flash();
  if (AudioSource* a = audioSource.get(); a && fireSound) a->PlayOneShot(fireSound, 0.9f);
  CombatNoise::Report(w, from, noiseRadius, team, &gameObject());
}

void SoldierGun::Flash() {
  if (ParticleSystem* p = muzzleFlash.get()) p->Emit(std::max(1, p->burstCount));
  if (SceneObject* f = flashLight.get()) {
    f->SetActive(true);
    flashOff_ = gameObject().world().time().time + 0.05;
  }
}

SORTIE_REGISTER(SoldierGun, SORTIE_FIELD(bullet), SORTIE_FIELD(muzzle), SORTIE_FIELD(muzzleFlash),
                SORTIE_FIELD(flashLight), SORTIE_FIELD(audioSource), SORTIE_FIELD(fireSound), SORTIE_FIELD(reloadSound),
                SORTIE_FIELD(damage), SORTIE_FIELD(pellets), SORTIE_FIELD(bulletSpeed), SORTIE_FIELD(range), SORTIE_FIELD(clipSize),
                SORTIE_FIELD(bulletsLeft), SORTIE_FIELD(burstMin), SORTIE_FIELD(burstMax), SORTIE_FIELD(shotInterval),
                SORTIE_FIELD(burstPauseMin), SORTIE_FIELD(burstPauseMax), SORTIE_FIELD(reloadTime),
                SORTIE_FIELD(baseSpread), SORTIE_FIELD(spreadPerMetre), SORTIE_FIELD(movingTargetSpread),
                SORTIE_FIELD(movingShooterSpread), SORTIE_FIELD(settleSpread), SORTIE_FIELD(settleTime),
                SORTIE_FIELD(noiseRadius), SORTIE_OP(StartReload), SORTIE_OP(Release), SORTIE_OP(Stop))

}  // namespace eng
