/*
 * Moves a character's capsule when asked. Move builds motor parameters from the fields, lets the
 * motor resolve the motion, then stores the new position, flags, grounded state and velocity.
 * SimpleMove adds gravity and relies on the grounded state the last Move left.
 */
#include "platform/physics/character_controller.h"

#include <cmath>

#include "platform/physics/character_motor.h"

namespace eng {

SORTIE_REGISTER(CharacterController, SORTIE_FIELD(height), SORTIE_FIELD(radius), SORTIE_FIELD(slopeLimit),
                SORTIE_FIELD(stepOffset), SORTIE_FIELD(skinWidth), SORTIE_FIELD(minMoveDistance),
                SORTIE_FIELD(enableOverlapRecovery))

Collider::LocalShape CharacterController::localShape() const {
  LocalShape s;
  s.type = ColliderShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  s.direction = 1;
  s.upright = true;
  return s;
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
  World& world = gameObject().world();
  Transform& t = transform();
  const float dt = world.time().deltaTime;
  const Vec3 before = t.position();
  auto* sys = world.FindSys<PhysicsSystem>();
  // Unregistered or without a physics system, the full motion is applied with no collision and the
  // character counts as airborne.
  if (!registered() || !sys) {
    t.SetPosition(before + motion);
    velocity_ = dt > 0 ? motion / dt : Vec3(0);
    grounded_ = false;
    return flags_ = CollisionFlags::None;
  }
  phys::PhysicsScene& scene = sys->scene();
  scene.SyncIfDirty();
  const ColliderShape shape = worldShape();
  // The motor works on the capsule's centre, so this offset is taken off again when the transform
  // is set.
  const Vec3 offset = shape.position() - before;

  phys::MotorParams p;
  p.radius = shape.radius;
  p.height = shape.height;
  p.skin = std::max(skinWidth, 1e-3f);
  p.stepOffset = std::clamp(stepOffset, 0.0f, shape.height);
  p.slopeCos = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
  p.filter.mask = sys->settings().matrix[static_cast<std::size_t>(gameObject().layer())];
  p.filter.triggers = false;
  p.filter.ignoreRoot = &gameObject();
  phys::CharacterMotor motor(scene, p);

  Vec3 center = shape.position();
  if (enableOverlapRecovery) center = motor.Recover(center);
  // Too short a motion becomes zero, but the motor still runs and the flags are set anew.
  const Vec3 m = glm::length(motion) < minMoveDistance ? Vec3(0) : motion;
  const phys::CharacterMotor::Result r = motor.Move(center, m, grounded_);
  t.SetPosition(r.center - offset);
  scene.ControllerMoved(*this);
  flags_ = r.flags;
  grounded_ = HasFlag(flags_, CollisionFlags::Below);
  // Taken from the distance really covered, recovery included, not from the requested motion.
  velocity_ = dt > 0 ? (t.position() - before) / dt : Vec3(0);
  return flags_;
}

// speed.y is ignored. From the ground with dt 0.02 and gravity -9.81, fallSpeed_ becomes about
// -0.196, so Move is asked to go down about 0.004.
bool CharacterController::SimpleMove(const Vec3& speed) {
  World& world = gameObject().world();
  const float dt = world.time().deltaTime;
  auto* sys = world.FindSys<PhysicsSystem>();
  const float g = sys ? sys->settings().gravity.y : -9.81f;
  if (grounded_) fallSpeed_ = 0;
  fallSpeed_ += g * dt;
  Move(Vec3(speed.x, fallSpeed_, speed.z) * dt);
  if (grounded_) fallSpeed_ = 0;
  return grounded_;
}

}  // namespace eng
