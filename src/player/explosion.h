#pragma once
// Explosions and what they fling.
//
// explosionForce, on an explosion template, acts once when its copy starts:
// it turns to `myrotation`, removes itself after `waitTime`, plays one of its
// sounds, pushes every rigid body within `radius` away from its centre
// (force `power`, falling off to nothing at the radius, lifted by an upward
// modifier of 3) and sends "Damage" with `damage` upward once for every
// soldier (enemy layer, 14) with a part within the radius, from its part
// nearest the centre, however many of its parts are in reach; a soldier of
// the tactical kit learns that the player hurt it. Explosives in reach
// (barrels, mines) take the same damage once and may go off in turn. The
// player, companions and scenery take no damage from explosions.
//
// The sound: entry k drawn from 1 to count - 1 plays, then trades places with
// entry 0, so the same sound never plays twice running; with a single entry
// nothing can be drawn and the explosion is silent.
//
// AddForce, on any object with a rigid body (debris, a spinning grenade),
// adds `Force` and the torque `TurqueForce` when it starts; with RandomForce
// (RandomTurque) each component is first replaced by a uniform draw between
// minus and plus itself.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

class explosionForce : public eng::Component {
  SORTIE_COMPONENT(explosionForce, eng::Component)
 public:
  static constexpr float kUpwardsModifier = 3;
  static constexpr float kShakeSeconds = 0.45f;  // the view's shake at the centre of a blast
  static constexpr float kShakeAmount = 0.06f;

  float radius = 5;
  float power = 200;
  float waitTime = 5;  // lifetime in seconds
  float damage = 150;
  std::vector<eng::AudioClip*> explodeSounds;
  eng::Vec3 myrotation{0, 0, 0};  // Euler degrees the explosion is turned to
  eng::Ref<eng::AudioSource> myaudio;

  void Start() override;

 private:
  void PlaySound();
  void Blast();
};

class AddForce : public eng::Component {
  SORTIE_COMPONENT(AddForce, eng::Component)
 public:
  eng::Vec3 Force{0, 0, 0};
  bool RandomForce = false;
  eng::Vec3 TurqueForce{0, 0, 0};
  bool RandomTurque = false;

  void Start() override;
};
