#pragma once
// The remote-bomb weapon (weapon ID 31): drawn and put away like the guns,
// held in the view with its field-of-view and pose handling, and writes its
// count into the selector. Placing and detonating a bomb are not built yet;
// the trigger only clicks when the weapon is empty.
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/render/camera.h"

class weaponselector;
class playercontroller;

class remoter : public eng::Component {
  SORTIE_COMPONENT(remoter, eng::Component)
 public:
  eng::Vec3 normalposition{0, 0, 0};
  eng::Vec3 retractPos{0, -0.5f, 0};
  eng::Vec3 runposition{0, 0, 0};
  float speed = 1;
  float aimFOV = 45;
  float normalFOV = 65;
  float weaponnormalFOV = 32;
  float weaponaimFOV = 20;
  float runXrotation = 20;
  float runYrotation = 0;
  int clipSize = 20;
  int ammo = 200;
  int currentammo = 20;
  bool canfire = true;
  bool retract = false;
  bool bombready = false;
  eng::Ref<eng::SceneObject> handbomb;
  eng::Ref<eng::AudioSource> myAudioSource;
  eng::AudioClip* readySound = nullptr;
  eng::AudioClip* emptySound = nullptr;
  std::string readyAnim, hideAnim, fireAnim;
  eng::Ref<eng::SceneObject> player;
  eng::Ref<eng::Camera> weaponcamera;

  void Awake() override;
  void Update() override;
  void onstart();
  void doNormal() { onstart(); }
  void doRetract();

 private:
  eng::Ref<weaponselector> selector_;
  eng::Ref<playercontroller> controller_;
};
