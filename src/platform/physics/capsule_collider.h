#pragma once
#include "platform/physics/collider.h"

namespace eng {

// A capsule around `center`: `height` end to end (caps included, never less
// than 2 * radius) along `direction` (0 X, 1 Y, 2 Z).
class CapsuleCollider : public Collider {
  SORTIE_COMPONENT(CapsuleCollider, eng::Collider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  LocalShape localShape() const override;
};

}  // namespace eng
