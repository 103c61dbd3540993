#pragma once
// The on-foot player: turns the touch controls into walking, running,
// crouching, jumping and gravity on the character controller; keeps health
// with regeneration; takes damage (`Damage`, the entry enemies, mines and
// falls use); drives the health bars and the low-ammo and reloading notices;
// and handles death (story: a dead body replaces the player; team
// deathmatch: the death is counted and the player waits to respawn).
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/layers.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class playerrotate;
class weaponselector;
class raycastfire;

class playercontroller : public eng::Component {
  SORTIE_COMPONENT(playercontroller, eng::Component)
 public:
  bool respondstoInput = true;  // false: no horizontal movement
  eng::Ref<eng::SceneObject> mycamera;   // the view camera; its yaw orients movement
  eng::Ref<eng::SceneObject> reference;  // created at Awake, turned to the camera's yaw
  float jumpHeight = 2;      // upward speed of a jump (units per second)
  float jumpinterval = 1.5f; // seconds between jumps, and after landing
  float nextjump = 1.2f;     // earliest game time of the next jump
  float maxhitpoints = 1000;
  float hitpoints = 1000;
  float regen = 100;  // health per second while below full
  eng::Ref<eng::Text> healthtext;
  std::vector<eng::AudioClip*> hurtsounds;  // entry 0 is the one played last
  eng::Ref<eng::Animator> damageScreen;     // triggers "isHit" and "isDeath"
  eng::Ref<eng::SceneObject> recoilCamera;  // the view camera holder
  float gravity = 20;
  float speed = 0;  // in use this frame
  float normalspeed = 4;
  float runspeed = 8;
  float crouchspeed = 1;
  float crouchHeight = 1;
  float normalHeight = 2;
  bool crouching = false;
  float camerahighposition = 1.75f;
  float cameralowposition = 0.9f;
  float cameranextposition = 0;  // camera height target
  float dampTime = 2;            // damping of the animators' "speed"
  eng::Vec3 forward{0, 0, 1};
  eng::Vec3 right{1, 0, 0};
  eng::Vec3 moveDirection{0, 0, 0};  // velocity handed to the character controller
  eng::Vec3 localvelocity{0, 0, 0};
  bool running = false;
  bool canrun = true;
  bool canrun2 = true;
  eng::Ref<eng::AudioSource> myAudioSource;   // footstep loop
  eng::Ref<eng::AudioSource> myAudioSource2;  // one-shots: hurt, jump, land
  eng::AudioClip* walkloop = nullptr;
  eng::AudioClip* runloop = nullptr;
  eng::AudioClip* crouchloop = nullptr;
  eng::AudioClip* jumpclip = nullptr;
  eng::AudioClip* landclip = nullptr;
  eng::Vec3 targetVelocity{0, 0, 0};
  float falldamage = 0;  // fall damage factor
  float airTime = 0;
  float falltreshold = 2;  // air time above which landing hurts
  bool prevGrounded = false;
  eng::Ref<eng::SceneObject> Deadplayer;      // dead-body template (story)
  eng::Ref<eng::SceneObject> TDM_Deadplayer;  // dead-body template (team deathmatch)
  eng::Ref<eng::SceneObject> weaponroot;
  eng::Ref<eng::Animator> weaponanimator;  // found at Awake on weaponroot
  eng::Ref<eng::Animator> headanimator;    // found at Awake on head
  eng::Ref<eng::SceneObject> head;
  eng::LayerMask mask = 1;  // layers that block standing up
  eng::Ref<eng::CharacterController> controller;
  eng::Ref<playerrotate> rotatescript;  // horizontal look, found at Awake
  eng::Ref<weaponselector> inventory;   // found at Awake
  float nextcheck = 0;  // earliest game time of the next landing sound
  std::vector<eng::Ref<eng::Image>> healthBar;
  float playerHealthDiveder = 100;  // written by the team-deathmatch manager; not read here
  std::vector<eng::Ref<eng::SceneObject>> insulinTutorial;  // health-kit hint, shown once
  eng::Ref<raycastfire> rFire;
  bool isRun = false;  // run toggle of the HUD run button
  eng::Ref<eng::SceneObject> btnRun;
  eng::Ref<eng::SceneObject> reloadingTM;
  eng::Ref<eng::SceneObject> lowAmmoTM;
  eng::Ref<eng::Animator> crossHair;  // bool "isWalk"

  // Ladders: a ladder volume of the scene sets these.
  bool climbladder = false;
  bool canclimb = true;  // cleared while a reload runs; on the ground, not crouching
  eng::Vec3 ladderposition{0, 0, 0};
  eng::Vec3 ladderforward{0, 0, 1};
  eng::Vec3 climbdirection{0, 1, 0};
  float climbspeed = 2;
  eng::AudioClip* climbloop = nullptr;
  eng::Vec3 addVector{0, 0, 0};

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // The player-damage entry (named message "Damage" with a float): ignored
  // while the mission manager's isInvincible is set.
  void Damage(float damage);
  void IsLowAmmo(bool toSet);
  void IsReloading(bool toSet);
  // Toggles crouching unless something is overhead.
  void crouchcheck();

  // The health text for `hp`: hp / 10 rounded half to even.
  static int HealthShown(float hp);

 private:
  void UpdateGroundedFrame();
  void UpdateFootsteps();
  bool Climb(bool grounded, float v);
  void ChooseSpeed();
  void Die();
  void UpdateHud();
  void CheckHealthKitHint();
  bool SoundOn() const;
  void PlayOnce(const eng::Ref<eng::AudioSource>& src, eng::AudioClip* clip, float pitch = 1);
  void SetAnimBool(const char* name, bool v);
  void ApplyCapsule();

};
