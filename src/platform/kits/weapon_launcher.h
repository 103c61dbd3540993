#pragma once
// The air weapons: a launcher on the aircraft holds its weapons (each on a
// child object, its muzzle) and fires the one asked for; a weapon makes a
// projectile per shot at its fire rate, and a seeking weapon locks onto the
// nearest object of its target tags that stays inside its cone and range for
// its lock time, and hands the lock to its missiles. Projectiles fly on the
// fixed step, sweep the stretch they covered with a ray (so nothing is
// skipped at any speed), and on a hit, or within their fuse of their target,
// send "ApplyDamage" with { Damage, Owner = the shooting aircraft } upward
// from what they hit, make their explosion and go.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace eng {

class AirWeapon;

class WeaponLauncher : public Component {
  SORTIE_COMPONENT(WeaponLauncher, eng::Component)
 public:
  std::vector<Ref<AirWeapon>> WeaponLists;  // empty: every weapon among the descendants
  int CurrentWeapon = 0;

  void Awake() override;
  // Fires weapon `index` (when it is ready); false when it did not fire.
  bool LaunchWeapon(int index);
  bool LaunchCurrent() { return LaunchWeapon(CurrentWeapon); }
  // The next weapon of the list becomes the current one (wrapping).
  void SwitchWeapon();
  AirWeapon* Current();
  int WeaponCount() const { return static_cast<int>(WeaponLists.size()); }

 private:
  // Without a list set in the scene: every weapon among the descendants.
  void Gather();
};

class AirWeapon : public Component {
  SORTIE_COMPONENT(AirWeapon, eng::Component)
 public:
  std::string WeaponName = "GUN";
  Ref<SceneObject> Missile;      // projectile template (an AirProjectile)
  float FireRate = 0.1f;         // seconds between shots
  float Spread = 0;              // degrees of random scatter
  int Ammo = -1;                 // shots left (-1: no limit)
  bool Seeker = false;           // locks onto targets and guides its missiles
  std::vector<std::string> TargetTag{"Enemy"};
  float DistanceLock = 600;      // lock range
  float AimDirection = 0.9f;     // least cosine between the nose and a target to lock
  float LockTime = 0.6f;         // seconds a target must stay in the cone
  std::vector<AudioClip*> SoundGun;

  void Update() override;
  // One shot when ready; false otherwise.
  bool Shoot();
  bool Ready() const;
  // The target being locked or locked (null: none), and whether the lock is complete.
  SceneObject* Target() const { return target_.get(); }
  bool Locked() const { return target_ && lockedFor_ >= LockTime; }
  // The aircraft this weapon belongs to (the launcher's object, else its own).
  SceneObject& Shooter() const;

 private:
  SceneObject* BestTarget() const;
  Ref<SceneObject> target_;
  float lockedFor_ = 0;
  double nextFire_ = 0;
};

class AirProjectile : public Component {
  SORTIE_COMPONENT(AirProjectile, eng::Component)
 public:
  int Damage = 20;
  float Speed = 500;          // metres per second along its forward
  float Lifetime = 2;         // seconds before it goes off by itself
  float TurnRate = 0;         // degrees per second it turns toward Target (0: flies straight)
  float Fuse = 0;             // goes off within this distance of Target
  Ref<SceneObject> Explosion;  // template made where it goes off
  float ExplosionLifetime = 3;
  Ref<SceneObject> Target;
  Ref<SceneObject> Owner;     // the shooting aircraft: never hit, named in the package

  void Start() override;
  void FixedUpdate() override;

 private:
  void GoOff(SceneObject* hit, const Vec3& at);
  double dieAt_ = 0;
  bool spent_ = false;
};

}  // namespace eng
