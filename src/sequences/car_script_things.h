#pragma once
// The drivable car's health as far as shots on its parts reach it.
#include "platform/engine/component.h"

class CarScriptThings : public eng::Component {
  SORTIE_COMPONENT(CarScriptThings, eng::Component)
 public:
  float health = 1000;
  bool destroyed = false;

  void Damage(float d);
};
