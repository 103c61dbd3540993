#pragma once
// What ray, line and sphere queries report.
#include "platform/engine/math.h"

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// Whether a query sees trigger colliders; UseGlobal follows
// Physics::queriesHitTriggers() (on by default).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // unit, facing the query
  float distance = 0;
  Collider* collider = nullptr;
  SceneObject* object = nullptr;    // the collider's object
  Rigidbody* rigidbody = nullptr;   // the rigid body the collider belongs to, if any
  // The rigid body's transform when the collider belongs to one, else the collider's.
  Transform* transform() const;
};

}  // namespace eng
