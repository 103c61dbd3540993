#pragma once
// A tactical soldier's gun: a clip, fire in bursts, a reload, and shots
// thrown off the aim by a spread that grows with distance and with the
// target's and the shooter's movement and shrinks the longer the soldier has
// held its aim. Each shot is a SoldierBullet copied from `bullet` at the
// muzzle, carrying the shooter's id and team; the muzzle flashes, the shot
// is heard (CombatNoise) and its sound plays. A missing audioSource is the
// one on the same object.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace eng {

class AudioSource;
class ParticleSystem;
class TacticalSoldier;

class SoldierGun : public Component {
  SORTIE_COMPONENT(SoldierGun, eng::Component)
 public:
  Ref<SceneObject> bullet;  // template with a SoldierBullet
  Ref<SceneObject> muzzle;  // where shots leave; its forward is the barrel
  Ref<ParticleSystem> muzzleFlash;
  Ref<SceneObject> flashLight;  // a bright shape shown for a moment per shot
  Ref<AudioSource> audioSource;
  AudioClip* fireSound = nullptr;
  AudioClip* reloadSound = nullptr;

  float damage = 40;        // per bullet
  int pellets = 1;          // bullets per shot (a shotgun throws several)
  float bulletSpeed = 90;   // units per second
  float range = 60;
  int clipSize = 30;
  int bulletsLeft = 30;
  int burstMin = 3;         // shots per burst
  int burstMax = 6;
  float shotInterval = 0.11f;   // between shots of a burst
  float burstPauseMin = 0.45f;  // between bursts
  float burstPauseMax = 1.1f;
  float reloadTime = 2.2f;
  // Aim error, degrees (half-angle of the cone shots fall in).
  float baseSpread = 1.2f;
  float spreadPerMetre = 0.05f;     // more far away
  float movingTargetSpread = 2.5f;  // a target moving at 5 units per second
  float movingShooterSpread = 3.0f; // while walking or running
  float settleSpread = 4.0f;        // extra right after first aiming, gone after settleTime
  float settleTime = 1.2f;
  float noiseRadius = 45;  // how far the shots are heard

  void Awake() override;
  void Update() override;

  // Inputs of the spread, set by the soldier before firing.
  struct Aim {
    Vec3 point{0, 0, 0};      // what the soldier aims at
    float targetSpeed = 0;    // units per second
    float heldFor = 0;        // seconds the aim has been on this target
    bool shooterMoving = false;
    bool crouched = false;    // steadier: a quarter less spread
  };
  // The cone half-angle, degrees, for an aim from `from`.
  float SpreadFor(const Vec3& from, const Aim& aim) const;

  // One trigger pull of the burst rhythm: fires when a shot is due and
  // returns true then. Starts a reload on an empty clip.
  bool Pull(const Aim& aim);
  // Lets go of the trigger: the next Pull starts a new burst after a pause.
  void Release();
  void StartReload();
  bool reloading() const { return reloading_; }
  bool empty() const { return bulletsLeft <= 0; }
  // Shots fired since the component woke.
  int shotsFired() const { return shots_; }

  // Fires one shot now toward aim.point with the spread, whatever the rhythm.
  void FireOne(const Aim& aim);

  void Stop();  // death: no more shots, no reload

 private:
  friend class TacticalSoldier;
  void Flash();
  TacticalSoldier* soldier_ = nullptr;
  bool reloading_ = false;
  bool stopped_ = false;
  bool triggerHeld_ = false;
  int burstLeft_ = 0;
  double nextShot_ = 0;
  double reloadDone_ = 0;
  double flashOff_ = -1;
  int shots_ = 0;
};

}  // namespace eng
