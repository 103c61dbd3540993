/*
 * Describes a sphere to the shared Collider code, passing its radius on unscaled.
 */
#include "platform/physics/sphere_collider.h"

namespace eng {

SORTIE_REGISTER(SphereCollider, SORTIE_FIELD(radius))

Collider::LocalShape SphereCollider::localShape() const {
  LocalShape s;
  s.type = ColliderShapeType::Sphere;
  s.radius = radius;
  return s;
}

}  // namespace eng
