#pragma once
// A thrown hand grenade: a rigid body that bounces off what it hits and
// does not roll far (the physics layer's contacts neither bounce nor brake
// much, so each hit gives back `bounciness` of the speed it came in with,
// along the contact normal, and takes `impactFriction` of its speed along
// the surface, with a knock sound) and, `fuseTime` seconds of game time
// after it was created, creates a copy of its `explosion` template where it
// lies and removes itself.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

class GrenadeFuse : public eng::Component {
  SORTIE_COMPONENT(GrenadeFuse, eng::Component)
 public:
  static constexpr float kKnockSpeed = 1.5f;  // slower hits make no sound

  float fuseTime = 2;
  eng::Ref<eng::SceneObject> explosion;  // template
  float bounciness = 0.35f;
  float impactFriction = 0.5f;
  eng::AudioClip* bounceSound = nullptr;
  eng::Ref<eng::AudioSource> audioSource;

  void Start() override;
  void OnCollisionEnter(const eng::Collision& c) override;

  // Explodes now (also when the fuse runs out).
  void Explode();

 private:
  eng::Routine Fuse();
  bool exploded_ = false;
};
