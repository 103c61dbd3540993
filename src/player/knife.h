#pragma once
// The knife (weapon ID 23): no ammunition; a strike swings one of the grip's
// clips and 0.3 s later the ray firer's short melee ray hits (3 units,
// damage 1000). While the knife is out the ray firer's range is 2, so the
// view-centre tracking (and auto-fire) reacts only to enemies within reach;
// putting it away restores 100.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/render/camera.h"

class raycastfire;
class weaponselector;
class playercontroller;

class knife : public eng::Component {
  SORTIE_COMPONENT(knife, eng::Component)
 public:
  static constexpr float kStrikeDelay = 0.3f;
  static constexpr float kTrackingRange = 2;
  static constexpr float kGunRange = 100;

  eng::Vec3 normalposition{0, 0, 0};
  eng::Vec3 retractPos{0, -0.5f, 0};
  eng::Vec3 runposition{0, 0, 0};
  float speed = 2;
  eng::Ref<eng::AudioSource> myAudioSource;    // ready sound
  eng::Ref<eng::AudioSource> fireAudioSource;  // swing sounds
  std::vector<eng::AudioClip*> fireSounds;
  eng::AudioClip* readySound = nullptr;
  std::vector<std::string> fireAnimsA;  // strike clips, grip A
  std::vector<std::string> fireAnimsB;  // grip B
  std::string hideA, hideB, readytoA, readytoB, switchA, switchB, idleAnim, runAnim;
  float normalFOV = 65;
  float weaponnormalFOV = 32;
  bool isA = true;
  bool isDemRun = false;
  // Scene values of the strike kept with the knife; the melee ray itself is
  // the firer's fixed one (3 units, damage 1000). `range` is how far the
  // firer's view-centre tracking looks while the knife is out.
  float inaccuracy = 0.02f;
  float force = 500;
  float damage = 50;
  float range = 2;
  bool retract = false;
  float runXrotation = 20;
  float runYrotation = 0;
  eng::Ref<raycastfire> rayfirer;  // the shared ray firer; the scene's first one when not set
  eng::Ref<eng::SceneObject> grenadethrower;
  eng::Ref<eng::SceneObject> player;
  eng::Ref<eng::Camera> weaponcamera;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void onstart();
  // Named message "doNormal": raises the knife again after a grenade throw or a switch.
  void doNormal();
  void doRetract();
  void fire();
  void doswitch();
  eng::Routine firedelayed(float waitTime);
  eng::Routine setThrowGrenade();

 private:
  void FindCollaborators();
  bool AnyClipPlaying() const;
  void PlayClip(const std::string& name);
  eng::Ref<weaponselector> selector_;
  eng::Ref<playercontroller> controller_;
  eng::Vec3 wantedrotation_{0, 0, 0};
};
