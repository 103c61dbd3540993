/*
 * Describes the capsule to the Collider base; radius, height and axis go through as set, unclamped
 * here.
 */
#include "platform/physics/capsule_collider.h"

namespace eng {

SORTIE_REGISTER(CapsuleCollider, SORTIE_FIELD(radius), SORTIE_FIELD(height), SORTIE_FIELD(direction))

Collider::LocalShape CapsuleCollider::localShape() const {
  LocalShape s;
  s.type = ColliderShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace eng
