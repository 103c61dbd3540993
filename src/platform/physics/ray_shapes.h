#pragma once
// Exact ray intersections with the collider shapes (physics layer only).
// Rays that start inside a shape do not hit it.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/static_geometry.h"

namespace eng::phys {

// Distance along the unit direction `dir` at which the ray enters `shape`
// (sizes from `shape`, pose `pose`), within [0, maxDistance]; the surface
// normal there in world space.
bool RayShape(const ColliderShape& shape, const btTransform& pose, const btVector3& origin, const btVector3& dir,
              btScalar maxDistance, btScalar& distance, btVector3& normal);

}  // namespace eng::phys
