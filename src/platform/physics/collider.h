#pragma once
// Base of every collider. A collider follows its object's transform (world
// position, rotation and lossy scale) and takes part in physics while it is
// enabled on an active object. Its object's layer decides what it meets
// (Physics::IgnoreLayerCollision) and which queries see it.
//
// A solid collider on an object with a Rigidbody, or below one, is part of
// that body's shape; other colliders are static, and become kinematic the
// first time their transform moves. Triggers report overlaps
// (OnTriggerEnter/Stay/Exit) instead of blocking.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/physics/static_geometry.h"

namespace eng {

class Rigidbody;
namespace phys {
struct ColliderRec;
class PhysicsScene;
}  // namespace phys

class Collider : public Component {
  SORTIE_COMPONENT(Collider, eng::Component)
 public:
  bool isTrigger = false;
  Vec3 center{0, 0, 0};  // offset of the shape in the object's frame

  // The rigid body this collider belongs to (on its object or the nearest
  // parent with one), or null.
  Rigidbody* attachedRigidbody() const;
  // The shape in world space as the transform stands now.
  ColliderShape worldShape() const;
  // True while the collider takes part in physics.
  bool registered() const { return rec_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  // The shape in the object's frame before scale. Subclasses fill it.
  struct LocalShape {
    ColliderShapeType type = ColliderShapeType::Box;
    Vec3 size{1, 1, 1};  // Box
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;     // Capsule axis: 0 X, 1 Y, 2 Z
    bool upright = false;  // ignores the object's rotation (character controllers)
    bool operator==(const LocalShape&) const = default;
  };
  virtual LocalShape localShape() const { return {}; }

 private:
  friend class phys::PhysicsScene;
  phys::ColliderRec* rec_ = nullptr;
};

}  // namespace eng
