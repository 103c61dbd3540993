#pragma once
// Health of the simple enemy soldier of the mission scenes: it takes the
// "Damage" message, and on its death reports the kill to the mission manager
// exactly once, falls over and is removed a little later.
#include "platform/engine/component.h"

class SimpleSoldierHealth : public eng::Component {
  SORTIE_COMPONENT(SimpleSoldierHealth, eng::Component)
 public:
  float health = 100;
  float removeAfter = 3;  // game seconds the body stays
  bool isDead = false;

  void Damage(float amount);
};
