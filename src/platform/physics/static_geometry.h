#pragma once
// Static collision geometry for other engine layers (the navigation mesh
// baker gathers the level through it). A static collider is an enabled,
// solid (not trigger) collider of an active object with no rigid body on its
// object or above it; character controllers are not static.
#include <functional>

#include "platform/engine/math.h"

namespace eng {

class Collider;
class SceneObject;
class World;

enum class ColliderShapeType { Box, Sphere, Capsule };

// One collider's shape in world space. `world` is the pose of the shape's
// centre (rotation and translation only; scale is already applied to the sizes).
struct ColliderShape {
  ColliderShapeType type = ColliderShapeType::Box;
  Mat4 world{1.0f};
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // Box: along the local axes of `world`
  float radius = 0.5f;                 // Sphere, Capsule
  float height = 2.0f;                 // Capsule: end to end, caps included, along the local Y of `world`
  int layer = 0;
  const Collider* collider = nullptr;
  SceneObject* object = nullptr;

  Vec3 position() const { return Vec3(world[3]); }
  Quat rotation() const { return glm::quat_cast(Mat4(world[0], world[1], world[2], Vec4(0, 0, 0, 1))); }
};

// Calls `fn` once per static collider of the world, in a stable order.
void ForEachStaticCollider(World& world, const std::function<void(const ColliderShape&)>& fn);

}  // namespace eng
