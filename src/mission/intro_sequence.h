#pragma once
// The intro that leads into an episode scene: its clip drives the camera's
// animator, swaps the audio and plays the jump sound through events, and at
// its end loads "Episode_" + (episode + 1) with the sound player back on.
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

class GameIntroHandlerScript : public eng::Component {
  SORTIE_COMPONENT(GameIntroHandlerScript, eng::Component)
 public:
  eng::Ref<eng::Animator> camAnimator;
  bool isSwitchScene = false;
  eng::Ref<eng::AudioSource> toDisableaudioSource;
  eng::Ref<eng::AudioSource> toEnableaudioSource;
  eng::AudioClip* jumpSFX = nullptr;
  eng::Ref<eng::SceneObject> SoundHandler;  // the sound player's object, off during the intro
  eng::Ref<GameIntroHandlerScript> GI;

  // The intro plays without game music: the sound player is switched off.
  void OnEnable() override;
  void TriggerCamAnimation(std::string actionString);
  void TriggerGamePlayScene();
  void DoDisableAudioSource();
  void TriggerJumpSFX();
};

// A clip event: 2 s later its intro handler loads the gameplay scene.
class enablesceneobj : public eng::Component {
  SORTIE_COMPONENT(enablesceneobj, eng::Component)
 public:
  eng::Ref<::GameIntroHandlerScript> GameIntroHandlerScript;

  void Enable();
  void EnableScene();
};
