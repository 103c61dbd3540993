#pragma once
// One part of a vehicle that can be shot: scales each hit by its multiplier
// and passes it to the vehicle.
#include "platform/engine/component.h"

class CarScriptThings;

class HitBoxx : public eng::Component {
  SORTIE_COMPONENT(HitBoxx, eng::Component)
 public:
  float damageMultiplyer = 1;
  eng::Ref<CarScriptThings> myScript;  // filled by the vehicle when it starts

  void Damage(float d);
};
