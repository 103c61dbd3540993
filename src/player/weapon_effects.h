#pragma once
// The short-lived objects a shot leaves behind: the tracer line
// (TracerScript) and the impact effect (HitEffect), each removing itself.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

// Removes its object `despawnTime` seconds after it was created.
class TracerScript : public eng::Component {
  SORTIE_COMPONENT(TracerScript, eng::Component)
 public:
  float despawnTime = 0.05f;
  void Start() override;
};

// Plays one of its sounds once when created and removes its object after
// `m_HitEffectLifeTime` seconds. With `tintFromSurface`, the ray firer gives
// its particles the colour of the surface it was placed on.
class HitEffect : public eng::Component {
  SORTIE_COMPONENT(HitEffect, eng::Component)
 public:
  std::vector<eng::AudioClip*> m_HitSounds;
  float m_HitEffectLifeTime = 2;
  bool tintFromSurface = false;
  void Start() override;
};
