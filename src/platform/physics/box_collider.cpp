/*
 * Gives the Collider base the box's full size as a local shape.
 */
#include "platform/physics/box_collider.h"

namespace eng {

SORTIE_REGISTER(BoxCollider, SORTIE_FIELD(size))

Collider::LocalShape BoxCollider::localShape() const {
  LocalShape s;
  s.type = ColliderShapeType::Box;
  s.size = size;
  return s;
}

}  // namespace eng
