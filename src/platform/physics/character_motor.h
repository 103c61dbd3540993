#pragma once
// The capsule mover behind CharacterController (physics layer only).
//
// One move is three passes: up by the step offset (only when it stood on the
// ground and does not jump), across with collide-and-slide, then down by what
// it rose plus any fall. Obstacles in the sideways pass count as vertical
// walls, so ramps and steps are climbed only through the step pass; a step
// that lands on ground steeper than the slope limit, or on an edge higher than
// the step offset, is undone. A vertical pass
// stops at what it meets (no sliding down slopes). Walking on the ground it
// follows steps down as well, and a short probe below keeps it grounded while
// standing still.
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_scene.h"

namespace eng::phys {

struct MotorParams {
  float radius = 0.5f;
  float height = 2.0f;
  float skin = 0.08f;
  float stepOffset = 0.3f;
  float slopeCos = 0.7071f;  // cos(slope limit)
  QueryFilter filter;
};

class CharacterMotor {
 public:
  CharacterMotor(PhysicsScene& scene, const MotorParams& p) : scene_(scene), p_(p) {}

  struct Result {
    Vec3 center{0, 0, 0};
    CollisionFlags flags = CollisionFlags::None;
  };
  // Moves the capsule centred at `center` by `motion`.
  Result Move(const Vec3& center, const Vec3& motion, bool wasGrounded);
  // Pushes the capsule out of what it overlaps.
  Vec3 Recover(const Vec3& center);

 private:
  struct Face {
    bool walkable = true;  // not steeper than the slope limit
    float height = 0;
    Vec3 normal{0, 1, 0};
  };
  struct Pass {
    Vec3 center;
    CollisionFlags flags = CollisionFlags::None;
    bool landed = false;  // the down pass ended on something:
    Face face;
    Vec3 landNormal{0, 1, 0};  // the sweep's normal there (tilted on edges)
  };
  Pass Run(const Vec3& center, const Vec3& across, float vertical, float lift, float snap);
  // Up (amount > 0) or down; going down it also lands on ground up to `snap` further.
  Vec3 Vertical(const Vec3& center, float amount, float snap, Pass& pass, bool flagHits);
  Vec3 Across(const Vec3& center, const Vec3& motion, Pass& pass);
  // The face under a contact: sweeps report edge normals on corners, a
  // short ray finds the face and its height.
  Face FaceUnder(const SweepResult& hit);
  static void Classify(const Vec3& normal, CollisionFlags& flags);

  PhysicsScene& scene_;
  MotorParams p_;
};

}  // namespace eng::phys
