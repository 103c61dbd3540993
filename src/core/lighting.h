#pragma once
// Animates the intensity of the light on its object: a flash at start, a
// pulse between minLight and maxLight, or a fade, with timed switches between
// them.
#include "platform/engine/component.h"
#include "platform/render/light.h"

class Lighting : public eng::Component {
  SORTIE_COMPONENT(Lighting, eng::Component)
 public:
  float lighting = 1;  // intensity change per second
  eng::Ref<eng::Light> lightPower;
  bool flashFlg = false;
  float flashTimer = 0.3f;
  bool lightKeepFlg = false;
  float revOnTime = 0;
  float keepOnTime = 0;
  float keepTime = 0;
  bool flashingFlg = false;
  float minLight = 0;
  float maxLight = 1;
  bool lightOffFlg = false;
  float flashingOff = 0;
  float flashingOffPower = 0;
  float flashingOffIntensity = 1;

  void Start() override;
  void Update() override;

 private:
  eng::Routine Flash();
  eng::Routine Reverse();
  eng::Routine Keep();
  eng::Routine FlashingOff();
};
