#pragma once
#include "platform/physics/collider.h"

namespace eng {

// A sphere around `center`; scaled by the largest scale axis.
class SphereCollider : public Collider {
  SORTIE_COMPONENT(SphereCollider, eng::Collider)
 public:
  float radius = 0.5f;
  LocalShape localShape() const override;
};

}  // namespace eng
