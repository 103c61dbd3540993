#pragma once
// The small item components of a mission and of the store's previews.
//
// PlayerPickUpItemScript: the objective item of a bomb mission. Standing in
// its trigger shows a hold button and a fill; holding the button fills it
// (0.001 every 0.15 s while held, one routine per frame held) and a full fill
// takes the item once: the level is told (SetKIllBAseInLevel(6)), the item,
// its button and fill go, the bomb icon shows and the HUD pops up
// `messageOnPickup`. Leaving the trigger empties the fill.
//
// InsulinHandlerScript: the melee hands of the remote-bomb weapon; the named
// message "melee" swings one of `attackAnims` and strikes with the ray
// firer's melee ray `firedelay` later.
// InsulinTHandlerScript: the player cannot be hurt while its object shows.
// PickUpWeaponEquipScript: a weapon model an enemy carried shows in its
// "equipped" colour without its scope until put away.
// StoreDoublePistolHandlerScript: the store's double-pistol preview fires its
// second pistol `delay` after it shows.
// TriggerWeaponOnCollisionScript: the first time the player walks in, the
// player model is handed the remote bomb (weapon 31) and objects switch.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"

class raycastfire;

class PlayerPickUpItemScript : public eng::Component {
  SORTIE_COMPONENT(PlayerPickUpItemScript, eng::Component)
 public:
  static constexpr float kStep = 0.001f;
  static constexpr float kTick = 0.15f;

  eng::Ref<eng::SceneObject> objToPick;
  bool isComplete = false;
  bool isPress = false;
  bool isTap = false;
  eng::Ref<eng::Image> filler;
  eng::Ref<eng::SceneObject> btnPressButton;
  eng::Ref<eng::SceneObject> effect;
  eng::Ref<eng::SceneObject> bombIcon;
  std::string messageOnPickup;

  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void OnPress();    // the hold button's press
  void OnRelease();  // and release
  eng::Routine Progress();

 private:
  void ShowButton(bool on);
  void Complete();
  std::vector<eng::RoutineId> progress_;
};

class InsulinHandlerScript : public eng::Component {
  SORTIE_COMPONENT(InsulinHandlerScript, eng::Component)
 public:
  eng::AudioClip* attackSound = nullptr;
  eng::Ref<eng::AudioSource> myAudioSource;
  std::vector<std::string> attackAnims;
  eng::Ref<eng::SceneObject> rayfirer;  // carries the ray firer
  eng::Ref<raycastfire> weaponfirer;
  eng::Ref<eng::SceneObject> myanimation;  // carries the Animation (this object when not set)
  float firedelay = 0.2f;

  void melee();
  eng::Routine Strike(float wait);
};

class InsulinTHandlerScript : public eng::Component {
  SORTIE_COMPONENT(InsulinTHandlerScript, eng::Component)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

class PickUpWeaponEquipScript : public eng::Component {
  SORTIE_COMPONENT(PickUpWeaponEquipScript, eng::Component)
 public:
  std::vector<eng::Ref<eng::MeshRenderer>> meshes;
  bool isEnemyEquiped = false;
  eng::Color orgMat = eng::Color::White();
  eng::Color equipMat = eng::Color::White();
  eng::Ref<eng::SceneObject> scope;

  void OnEnable() override;
  void OnDisable() override;
  void RefreshGunTexture();

 private:
  void Paint(const eng::Color& c, bool scopeShown);
};

class StoreDoublePistolHandlerScript : public eng::Component {
  SORTIE_COMPONENT(StoreDoublePistolHandlerScript, eng::Component)
 public:
  std::string secondPistolFire;  // clip of this object's Animation
  eng::Ref<eng::SceneObject> VFXPistol;
  float delay = 0.6f;

  void OnEnable() override;
  void OnDisable() override;
  eng::Routine FireSecond();
};

class TriggerWeaponOnCollisionScript : public eng::Component {
  SORTIE_COMPONENT(TriggerWeaponOnCollisionScript, eng::Component)
 public:
  static constexpr int kRemoteBomb = 31;
  bool isOnce = false;
  eng::Ref<eng::SceneObject> PCW;  // carries the player-model handler ("EquipWeapon")
  eng::Ref<eng::SceneObject> effect;
  std::vector<eng::Ref<eng::SceneObject>> objToEnable;
  std::vector<eng::Ref<eng::SceneObject>> objToDisable;

  void OnTriggerEnter(eng::Collider& other) override;
};
