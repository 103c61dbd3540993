#pragma once
// A level-building aid for tactical soldiers: when it becomes active (and on
// the Space key) every rigid body of the hierarchy becomes kinematic and gets
// a hit box (added or reused) feeding AIComponent, its collider tagged Tag.
#include <string>

#include "platform/engine/component.h"

namespace eng {
class SoldierHealth;
}

class HealthPlacer : public eng::Component {
  SORTIE_COMPONENT(HealthPlacer, eng::Component)
 public:
  eng::Ref<eng::SoldierHealth> AIComponent;
  std::string Tag = "HitBox";

  void OnEnable() override;
  void Update() override;
  // Returns the number of parts set up.
  int Place();
};
