/*
 * Feeds the navigation bake from the physics side: each static collider is handed on by shape type
 * with its world matrix, boxes as half extents.
 */
#include "platform/navigation/static_geometry_source.h"

#include "platform/physics/static_geometry.h"

namespace eng {

void CollectStaticGeometry(World& world, NavBuildInput& out) {
  ForEachStaticCollider(world, [&out](const ColliderShape& s) {
    switch (s.type) {
      case ColliderShapeType::Box: out.AddBox(s.world, s.halfExtents); break;
      case ColliderShapeType::Sphere: out.AddSphere(s.world, s.radius); break;
      case ColliderShapeType::Capsule: out.AddCapsule(s.world, s.radius, s.height); break;
    }
  });
}

}  // namespace eng
