#pragma once
// A contact between two solid colliders, as OnCollisionEnter reports it to
// one side: everything here describes the other side.
#include "platform/engine/math.h"

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct Collision {
  Collider* collider = nullptr;      // the other collider
  SceneObject* object = nullptr;     // its object
  Rigidbody* rigidbody = nullptr;    // the rigid body it belongs to, if any
  Collider* thisCollider = nullptr;  // the receiver's collider in this contact
  Vec3 point{0, 0, 0};               // a contact point in world space
  Vec3 normal{0, 0, 0};              // unit, from the other side toward the receiver
  Vec3 relativeVelocity{0, 0, 0};    // receiver's velocity minus the other's, before the contact was resolved
  Transform* transform() const;      // the other rigid body's transform, else the other collider's
};

}  // namespace eng
