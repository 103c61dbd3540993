/*
 * Fires an aircraft's weapons and flies what they launch. The launcher holds a list of weapons and
 * passes a shot to one of them by index. A seeking weapon tracks a target every frame, and Shoot
 * spawns the missile and hands it the shooter, the locked target and the shooter's speed. The
 * projectile then steers, sweeps its path for hits each physics step and ends in GoOff, which
 * spawns the explosion and sends the damage.
 */
#include "platform/kits/weapon_launcher.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"
#include "platform/kits/air_damage.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace eng {

// ---------------------------------------------------------------- launcher

void WeaponLauncher::Awake() { Gather(); }

// A list that already has entries is left as it is, so weapons assigned by hand keep their order
// and their indices.
void WeaponLauncher::Gather() {
  if (!WeaponLists.empty()) return;
  for (AirWeapon* w : gameObject().GetComponentsInChildren<AirWeapon>(true)) WeaponLists.emplace_back(w);
}

AirWeapon* WeaponLauncher::Current() {
  // Weapons fitted after the launcher woke are found on first use.
  Gather();
  if (CurrentWeapon < 0 || CurrentWeapon >= WeaponCount()) return nullptr;
  return WeaponLists[static_cast<std::size_t>(CurrentWeapon)].get();
}

bool WeaponLauncher::LaunchWeapon(int index) {
  Gather();
  if (index < 0 || index >= WeaponCount()) return false;
  AirWeapon* w = WeaponLists[static_cast<std::size_t>(index)].get();
  // False also covers an entry whose weapon is gone and a weapon that is not ready, so true means
  // a shot really left.
  return w && w->Shoot();
}

void WeaponLauncher::SwitchWeapon() {
  Gather();
  if (WeaponCount() == 0) return;
  CurrentWeapon = (CurrentWeapon + 1) % WeaponCount();
}

// ---------------------------------------------------------------- weapon

SceneObject& AirWeapon::Shooter() const {
  // The launcher's object stands for the whole aircraft: target search and hit tests skip it and
  // its children. A weapon without a launcher above it stands for itself.
  if (auto* launcher = GetComponentInParent<WeaponLauncher>()) return launcher->gameObject();
  return gameObject();
}

SceneObject* AirWeapon::BestTarget() const {
  const Vec3 at = transform().position();
  const Vec3 nose = transform().forward();
  const SceneObject& me = Shooter();
  SceneObject* best = nullptr;
  // Starting at DistanceLock makes one comparison do two jobs: it rejects targets out of range and
  // keeps the nearest of the rest.
  float bestDistance = DistanceLock;
  for (const std::string& tag : TargetTag) {
    for (SceneObject* o : gameObject().world().FindObjectsWithTag(tag)) {
      if (o == &me || o->transform().IsChildOf(me)) continue;
      // Objects without a DamageManager still count as targets; only those known to be dead are
      // passed over.
      if (auto* hp = o->GetComponent<DamageManager>(); hp && hp->dead()) continue;
      const Vec3 to = o->transform().position() - at;
      const float d = glm::length(to);
      if (d < 1e-3f || d >= bestDistance) continue;
      // AimDirection is compared with a cosine, not an angle: 0.5 accepts targets up to 60 degrees
      // off the nose, and a higher value narrows the cone. The distance check above keeps the
      // division from meeting zero.
      if (glm::dot(nose, to / d) < AimDirection) continue;
      best = o;
      bestDistance = d;
    }
  }
  return best;
}

void AirWeapon::Update() {
  if (!Seeker) return;
  const float dt = gameObject().world().time().deltaTime;
  SceneObject* best = BestTarget();
  // The lock holds while the same target stays in the cone; another one
  // starts it again.
  if (!best) {
    target_.Reset();
    lockedFor_ = 0;
  } else if (best != target_.get()) {
    target_.Reset(best);
    lockedFor_ = 0;
  } else {
    lockedFor_ += dt;
  }
}

bool AirWeapon::Ready() const {
  // Negative Ammo means endless: it passes this test, and Shoot only counts down from positive
  // values.
  return Ammo != 0 && gameObject().world().time().time >= nextFire_ && Missile;
}

bool AirWeapon::Shoot() {
  if (!Ready()) return false;
  World& w = gameObject().world();
  // FireRate is the wait in seconds between shots, not shots per second: 0.1 allows at most ten a
  // second.
  nextFire_ = w.time().time + FireRate;
  if (Ammo > 0) --Ammo;
  Quat rot = transform().rotation();
  if (Spread > 0) {
    RandomSource& rnd = w.random();
    rot = rot * EulerDeg(rnd.Range(-Spread, Spread), rnd.Range(-Spread, Spread), 0);
  }
  SceneObject* shot = w.Instantiate(*Missile, transform().position(), rot);
  SceneObject& shooter = Shooter();
  if (auto* p = shot->GetComponent<AirProjectile>()) {
    p->Owner.Reset(&shooter);
    // Without a full lock the missile keeps whatever Target its prefab carries, normally none, and
    // flies straight.
    if (Seeker && Locked()) p->Target = target_;
    // Launched from a moving aircraft, it keeps the aircraft's speed.
    if (auto* body = shooter.GetComponent<Rigidbody>()) p->Speed += std::max(0.0f, glm::dot(body->velocity(), rot * Vec3(0, 0, 1)));
  }
  if (!SoundGun.empty() && AirSounds::on)
    if (auto* src = shooter.GetComponent<AudioSource>())
      src->PlayOneShot(SoundGun[static_cast<std::size_t>(w.random().Range(0, static_cast<int>(SoundGun.size())))]);
  return true;
}

// ---------------------------------------------------------------- projectile

void AirProjectile::Start() { dieAt_ = gameObject().world().time().time + Lifetime; }

// Steers first, then tests the stretch ahead, then moves, so the sweep follows the new heading. A
// collider on the path takes precedence over the proximity fuse, and the fuse over the end of the
// lifetime.
void AirProjectile::FixedUpdate() {
  if (spent_) return;
  World& w = gameObject().world();
  const float dt = w.time().fixedDeltaTime;
  SceneObject* target = Target.get();
  if (target && TurnRate > 0) {
    const Vec3 to = target->transform().position() - transform().position();
    if (glm::length(to) > 1e-3f)
      transform().SetRotation(RotateTowards(transform().rotation(), LookRotation(to), TurnRate * dt));
  }
  const Vec3 from = transform().position();
  const Vec3 step = transform().forward() * (Speed * dt);
  const float length = glm::length(step);
  // The first collider on the stretch that is not the shooter's own.
  const SceneObject* owner = Owner.get();
  // Testing the whole step keeps a fast shot from skipping thin colliders: at speed 300 and a 0.02
  // s step it covers 6 units at once.
  for (const RaycastHit& hit : Physics::RaycastAll(from, step, length, kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
    SceneObject* o = hit.object;
    if (!o || (owner && (o == owner || o->transform().IsChildOf(*owner)))) continue;
    GoOff(o, hit.point);
    return;
  }
  transform().SetPosition(from + step);
  if (target && Fuse > 0 && Distance(target->transform().position(), from + step) <= Fuse) {
    GoOff(target, from + step);
    return;
  }
  // Running out of time still sets off the explosion, but with no object hit no damage message is
  // sent.
  if (w.time().time >= dieAt_) GoOff(nullptr, from + step);
}

void AirProjectile::GoOff(SceneObject* hit, const Vec3& at) {
  // Set before anything else so that a further physics step before the object is removed cannot
  // set it off twice.
  spent_ = true;
  World& w = gameObject().world();
  if (SceneObject* boom = Explosion.get()) {
    SceneObject* e = w.Instantiate(*boom, at, transform().rotation());
    AirSounds::PlayEffect(*e);
    // A negative ExplosionLifetime leaves the effect to end by itself.
    if (ExplosionLifetime >= 0) w.Destroy(e, ExplosionLifetime);
  }
  // Sent upwards because the collider hit is often a child of the object that handles the damage.
  if (hit) hit->SendMessageUpwards("ApplyDamage", Arg::Record(DamagePackage{Damage, Owner.get()}));
  w.Destroy(&gameObject());
}

SORTIE_REGISTER(WeaponLauncher, SORTIE_FIELD(WeaponLists), SORTIE_FIELD(CurrentWeapon), SORTIE_OP(LaunchWeapon),
                SORTIE_OP(LaunchCurrent), SORTIE_OP(SwitchWeapon))
SORTIE_REGISTER(AirWeapon, SORTIE_FIELD(WeaponName), SORTIE_FIELD(Missile), SORTIE_FIELD(FireRate), SORTIE_FIELD(Spread),
                SORTIE_FIELD(Ammo), SORTIE_FIELD(Seeker), SORTIE_FIELD(TargetTag), SORTIE_FIELD(DistanceLock),
                SORTIE_FIELD(AimDirection), SORTIE_FIELD(LockTime), SORTIE_FIELD(SoundGun), SORTIE_OP(Shoot))
SORTIE_REGISTER(AirProjectile, SORTIE_FIELD(Damage), SORTIE_FIELD(Speed), SORTIE_FIELD(Lifetime), SORTIE_FIELD(TurnRate),
                SORTIE_FIELD(Fuse), SORTIE_FIELD(Explosion), SORTIE_FIELD(ExplosionLifetime), SORTIE_FIELD(Target),
                SORTIE_FIELD(Owner))

}  // namespace eng
