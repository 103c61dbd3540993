#pragma once
// What tells the player a shot landed or that they are badly hurt.
//
// HitMarker (on the crosshair's marker image): Show() flashes the marker,
// white for a body hit and red for a headshot, and fades it out over
// `fadeTime` real seconds after `holdTime`; a new hit starts it again. The ray
// firer calls it once per trigger pull that hit a soldier, however many of
// the shot's pellets did, so a shotgun blast is one marker, not eight.
//
// HurtVignette (on a full-screen image over the view): darkens the edges in
// red as the player's health falls below `startFraction` of its maximum, up
// to `maxAlpha` near death, with a slow pulse; nothing shows above it.
#include "platform/engine/component.h"
#include "platform/ui/image.h"

class playercontroller;

class HitMarker : public eng::Component {
  SORTIE_COMPONENT(HitMarker, eng::Component)
 public:
  eng::Ref<eng::Image> image;  // its own when not set
  float holdTime = 0.06f;
  float fadeTime = 0.2f;
  float popScale = 1.35f;  // the marker starts this much larger and settles
  eng::Color bodyColor{1, 1, 1, 0.95f};
  eng::Color headshotColor{1, 0.22f, 0.16f, 1};

  void Show(bool headshot);
  int shown() const { return shown_; }  // markers shown since the start
  bool visible() const { return age_ < holdTime + fadeTime; }

  void Awake() override;
  void Update() override;

 private:
  void Apply();
  float age_ = 1e9f;
  bool headshot_ = false;
  int shown_ = 0;
};

class HurtVignette : public eng::Component {
  SORTIE_COMPONENT(HurtVignette, eng::Component)
 public:
  eng::Ref<playercontroller> player;  // the scene's first one when not set
  eng::Ref<eng::Image> image;         // its own when not set
  float startFraction = 0.5f;
  float maxAlpha = 0.6f;

  void Awake() override;
  void Update() override;
  // The vignette's opacity at `fraction` of full health and `time` seconds.
  float AlphaAt(float fraction, float time) const;
};
