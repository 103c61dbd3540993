#pragma once
// Generic components the scenes attach to UI and effect objects: show/hide
// actions when an object appears or goes, clip-event actions, a self-hiding
// object, and the interaction lock of a dialogue shown over a screen.
#include <vector>

#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/ui/button.h"
#include "platform/ui/event.h"
#include "platform/ui/image.h"

namespace TarvokAI {

// Hides its object `_hideTime` seconds (game time) after each showing.
class AutoHide : public eng::Component {
  SORTIE_COMPONENT(AutoHide, eng::Component)
 public:
  float _hideTime = 2;

  void OnEnable() override;
  void AutoHideInit();
};

}  // namespace TarvokAI

class GenericActionScript : public eng::Component {
  SORTIE_COMPONENT(GenericActionScript, eng::Component)
 public:
  bool toEnableObjOnDisable = false;
  std::vector<eng::Ref<eng::SceneObject>> objToDisable;
  std::vector<eng::Ref<eng::SceneObject>> objToEnableOnEnable;
  std::vector<eng::Ref<eng::SceneObject>> objToEnableOnDisable;
  std::vector<eng::Ref<eng::SceneObject>> objToDisableOnDisable;

  // Plays its object's sound (with the sound switch on) and switches the lists.
  void OnEnable() override;
  void OnDisable() override;
};

// Operations for clip events.
class GenericAnimatorEventActionScript : public eng::Component {
  SORTIE_COMPONENT(GenericAnimatorEventActionScript, eng::Component)
 public:
  std::vector<eng::AudioClip*> clips;
  std::vector<eng::Ref<eng::SceneObject>> objToEnable;
  std::vector<eng::Ref<eng::SceneObject>> objToDisable;
  std::vector<eng::Ref<eng::Animation>> shinyEffects;  // each restarts its default clip

  void DoDisable();
  // Game time back to 1, then the objects on.
  void EnableGameobject();
  void DisableGameobject();
  void ChangeEquipedWeaponSprite();
  // Through the sound player, unless a mission-complete screen is up (it has its own sounds).
  void TriggetSFX(int clipID);
  void PlayShinnyEffect();
};

class AnimatorGeneric : public eng::Component {
  SORTIE_COMPONENT(AnimatorGeneric, eng::Component)
 public:
  eng::Event FunCall;
  eng::Event AudioCall;

  void OpenCard() { FunCall.Invoke(); }
  void CardScroll() { AudioCall.Invoke(); }
};

class AnimatorGenericEventScript : public eng::Component {
  SORTIE_COMPONENT(AnimatorGenericEventScript, eng::Component)
 public:
  bool isWeaponHolder = false;

  // Stops its own clips; on the store's weapon holder, test-fires the shown weapon.
  void ToDisabledAnimator();
  void DisableObj();
};

// While its object is up: objects hidden, buttons locked, flags swapped and
// an agent held still; all given back (the agent at speed 7) when it goes.
class ToEnableOrDisableInteractionScript : public eng::Component {
  SORTIE_COMPONENT(ToEnableOrDisableInteractionScript, eng::Component)
 public:
  std::vector<eng::Ref<eng::Image>> flagImages;
  std::vector<std::string> flagsSprites;
  std::vector<eng::Ref<eng::SceneObject>> objToDisable;
  std::vector<eng::Ref<eng::Button>> btnToDisable;
  eng::Ref<eng::NavMeshAgent> agent;

  void OnEnable() override;
  void OnDisable() override;
  void ToSetAnimator();
};
