#pragma once
// The grenade-throwing hands: an object under the player's weapon root that
// the held weapon shows for 1.2 s and sends the named message "throwstuff".
// A throw takes one of the mission's grenades (the selector's `grenade`),
// makes the player unhurtable until the grenade leaves the hand, plays the
// pin sound and the clip "Get" (a grenade comes into view), whose end event
// calls TriggerThrowAnimation: the clip "throwAnim" plays, and its release
// event calls ThrowGrenade. That creates a copy of `projectile` at
// `grenadeThrowPosition` and, on the next frame, pushes it with the relative
// force (0, throwforce / 4, throwforce) and lets the player be hurt again.
// A request while a clip plays or with no grenades left is ignored.
#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

class weaponselector;

class throwgrenade : public eng::Component {
  SORTIE_COMPONENT(throwgrenade, eng::Component)
 public:
  static constexpr const char* kGetClip = "Get";
  static constexpr const char* kThrowClip = "throwAnim";

  float throwforce = 200;
  eng::Ref<eng::SceneObject> projectile;  // the grenade template
  eng::Ref<eng::SceneObject> grenadeThrowPosition;
  eng::AudioClip* throwSound = nullptr;
  eng::Ref<eng::AudioSource> myAudioSource;
  eng::Ref<eng::SceneObject> player;  // found when not set: the selector above, else "playerController"
  eng::Ref<weaponselector> inventory;  // found on `player`
  eng::Ref<eng::Animation> myanimation;

  void Awake() override;
  void OnDisable() override;

  void throwstuff();
  void TriggerThrowAnimation();
  void ThrowGrenade();

 private:
  void FindCollaborators();
  eng::Routine Launch(eng::Ref<eng::SceneObject> grenade);
  void LetPlayerBeHurt();
  bool holdsInvincibility_ = false;
};
