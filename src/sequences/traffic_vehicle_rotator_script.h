#pragma once
// A spinning prop (a wheel, a radar dish, a sign): turns by `rotations`
// degrees (x, y, z, about its own axes) every frame while `isRotate`.
#include "platform/engine/component.h"

class TrafficVehicleRotatorScript : public eng::Component {
  SORTIE_COMPONENT(TrafficVehicleRotatorScript, eng::Component)
 public:
  eng::Vec3 rotations{0, 0, 0};  // degrees per frame
  float speed = 10;              // kept for the scenes that set it; the turn is per frame
  bool isRotate = true;

  void Update() override;
};
