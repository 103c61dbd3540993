#pragma once
// The gameplay scene's record of which kind of story mission is played, and
// the objects and sounds the objective scripts use.
#include "core/story_mode.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

class weaponselector;

class StoryMode_handler : public eng::Component {
  SORTIE_COMPONENT(StoryMode_handler, eng::Component)
 public:
  static inline eng::SingleInstance<StoryMode_handler> Instance;

  F_storyMode::StoryModeType CurrentMode = F_storyMode::StoryModeType::OtherMode;
  eng::Ref<eng::SceneObject> Flag;
  eng::Ref<eng::SceneObject> Planing_Anim;
  eng::Ref<eng::SceneObject> BombBlast;
  eng::Ref<eng::SceneObject> Diffuse;
  eng::Ref<eng::SceneObject> Rescue;
  eng::AudioClip* goCaptureflag = nullptr;
  eng::AudioClip* plantingbomb = nullptr;
  eng::AudioClip* beep = nullptr;
  eng::AudioClip* plantedtoast = nullptr;
  eng::AudioClip* ResHostage = nullptr;
  eng::Ref<eng::AudioSource> bs;
  eng::Ref<eng::AudioSource> toastsound;
  eng::Ref<weaponselector> wSelector;  // the player's; it registers itself here

  void Awake() override { Instance.KeepLatest(this); }
};
