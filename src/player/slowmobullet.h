#pragma once
// The last bullet of a mission in slow motion: created by the ray firer at
// its `Position` with the hit body as `target`, it flies there on game time
// while it holds the time scale down, and on arrival delivers the hit
// ("Damage" 1000, upward from the target) and restores normal time. A target
// that disappears restores normal time at once.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

class slowmobullet : public eng::Component {
  SORTIE_COMPONENT(slowmobullet, eng::Component)
 public:
  static inline eng::WorldStatic<bool> lstbult{false};  // a slow-motion bullet is in flight
  static constexpr float kDamage = 1000;

  float speed = 100;
  eng::Ref<eng::SceneObject> target;
  eng::AudioClip* startin = nullptr;
  eng::Ref<eng::AudioSource> audio;
  bool once = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Routine EaseIn();
  void Finish();
  bool finished_ = false;
};
