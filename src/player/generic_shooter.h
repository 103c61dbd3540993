#pragma once
// A gun the player holds (rifle, pistol, machine gun, sniper rifle, shotgun,
// launcher): one object under the player's weapon root with this component
// and an Animation holding the gun's clips. It draws, idles, aims down the
// sights, takes the run pose, fires at the cadence of its fire clip, keeps
// its clip and reserve, reloads, lowers itself for a grenade throw and zooms.
// Every shot goes through the shared ray firer (raycastfire), handed over as
// one player::Shot built from this gun's fields.
//
// The weapon selector activates one gun at a time and talks to it with the
// named messages "doNormal" (draw), "doRetract" (lower) and "pickAmmo".
//
// Firing gate: the gun's local rotation must be at rest and no clip may be
// playing but the idle ones, so a fire clip blocks the next shot until it
// ends (one shot per fire-clip length / fireAnimSpeed, in whole frames) and
// the run pose blocks firing altogether.
#include <string>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/render/camera.h"
#include "player/shot.h"
#include "player/weapon_support.h"

class playercontroller;
class raycastfire;
class weaponselector;

class genericShooter : public eng::Component {
  SORTIE_COMPONENT(genericShooter, eng::Component)
 public:
  eng::Vec3 normalposition{0, 0, 0};  // local position when not aiming
  eng::Vec3 aimposition{0, 0, 0};     // while aiming down the sights
  eng::Vec3 retractPos{0, -0.5f, 0};  // while lowered for a grenade throw
  float aimFOV = 45;                  // main camera field of view while aiming
  float normalFOV = 65;
  float weaponnormalFOV = 32;  // weapon camera field of view
  float weaponaimFOV = 20;
  float speed = 1;  // pose speed: units per second toward the target position
  eng::Ref<eng::AudioSource> myAudioSource;    // ready, reload and empty sounds
  eng::Ref<eng::AudioSource> fireAudioSource;  // the shot
  eng::AudioClip* emptySound = nullptr;
  eng::AudioClip* fireSound = nullptr;
  eng::AudioClip* readySound = nullptr;
  eng::AudioClip* reloadSound = nullptr;
  int projectilecount = 1;
  float inaccuracy = 0.02f;  // spread in use this frame
  float spreadNormal = 0.08f;
  float spreadAim = 0.02f;
  float force = 500;
  float damage = 50;
  float range = 100;
  bool isDemRun = false;  // in the run pose
  std::string fireAnim;
  float fireAnimSpeed = 1.1f;
  std::string reloadAnim;
  std::string readyAnim;
  std::string runAnim;      // optional
  std::string idleAnimPos;  // optional
  std::string idleAnim;
  std::string aimIdleAnim;  // optional
  std::string aimFireAnim;
  std::string hideAnim;
  int ammo = 200;         // reserve rounds
  int currentammo = 20;   // rounds in the clip
  int clipSize = 20;      // replaced before the first frame by currentammo
  eng::Ref<eng::SceneObject> muzzle;       // muzzle flash, normally inactive
  eng::Ref<eng::SceneObject> muzzlesmoke;  // carries a ParticleSystem
  eng::Ref<eng::SceneObject> clipShell;    // optional, shown when drawn
  eng::Ref<eng::Camera> weaponcamera;
  float runXrotation = 20;
  float runYrotation = 0;
  eng::Vec3 runposition{0, 0, 0};
  float nextField = 65;        // current target of the main camera's field of view
  float weaponnextfield = 32;  // current target of the weapon camera's
  eng::Vec3 wantedrotation{0, 0, 0};  // target local rotation, Euler degrees
  bool canaim = true;
  bool canfire = true;
  bool canreload = true;  // cleared when clip and reserve are both empty
  bool retract = false;   // lowered for a grenade throw
  bool isreloading = false;
  eng::Ref<eng::SceneObject> grenadethrower;  // the grenade-throwing hands
  eng::Ref<eng::SceneObject> player;          // carries the player controller and weapon selector
  // The shared ray firer: shots go to it, and its view-centre tracking
  // (`startFire`) drives auto-fire. The scene's first one when not set.
  eng::Ref<raycastfire> weaponfirer;
  eng::Ref<playercontroller> playercontrol;
  eng::Ref<weaponselector> inventory;
  eng::Ref<eng::Animation> myanimation;
  float multiplier = 3;         // rotation smoothing
  eng::Ref<eng::Animator> head;  // view animator; "isFiring" is cleared while reloading

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // Asks for a reload (started when the animation gate allows); always
  // refreshes the HUD ammunition texts.
  virtual void reload();
  // Draws the gun. Also the named message "doNormal".
  virtual void onstart();
  void doNormal() { onstart(); }
  // Named message "doRetract": cross-fades to the hide clip.
  virtual void doRetract();
  // Named message "pickAmmo": the selector's new reserve for this gun.
  void pickAmmo(int inventoryAmmo);
  // One shot, if the firing gate allows.
  virtual void fire();

  eng::Routine setreload(float waitTime);
  eng::Routine flashthemuzzle();
  eng::Routine setThrowGrenade();
  eng::Routine DoWeaponPose();

  // Whether a shot may leave now (rotation at rest, only idle clips playing).
  virtual bool FireGateOpen() const;
  // Whether a reload request would start one now.
  bool ReloadGateOpen() const;
  // What one pull of the trigger fires, from the gun's fields as they are now.
  player::Shot CurrentShot() const;

 protected:
  bool Playing(const std::string& clipName) const;
  bool AnyClipPlaying() const;
  void CrossFadeTo(const std::string& clipName);
  void PlaySound(const eng::Ref<eng::AudioSource>& src, eng::AudioClip* clip);
  void FindCollaborators();
  // What every draw does first: sounds stopped, collaborators found, the
  // firer's tracking range set, crosshair hidden, clips stopped.
  void BeginDraw();
  bool AutoFireRequested() const;
  void UpdatePose(float step, const player::WeaponControls& in);
  // Toward the sights or the hip: spread, position and fields of view.
  void UpdateAimPose(float step, bool aiming);
  // The run pose (a run clip, or the tilted pose without one).
  void UpdateRunPose(float step);
  // The local rotation eases toward `wantedrotation`, faster while firing.
  void TurnToWantedRotation(float step, const player::WeaponControls& in);
  void UpdateGrenadeAndHealthButtons(const player::WeaponControls& in);
  void UpdateEmpty(bool fireHeld);
  void UpdateTrigger(bool fireHeld);
  void ShowAim(bool show);
  void WriteAmmoTexts();
  player::WeaponControls controls_;  // this frame's, read once at the top of Update
};
