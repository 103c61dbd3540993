#pragma once
#include "platform/physics/collider.h"

namespace eng {

// A box of `size` (before scale) around `center`.
class BoxCollider : public Collider {
  SORTIE_COMPONENT(BoxCollider, eng::Collider)
 public:
  Vec3 size{1, 1, 1};
  LocalShape localShape() const override;
};

}  // namespace eng
