/*
 * Lets game code read and drive the Bullet body that the world's PhysicsScene holds for a
 * component. OnEnable registers the component with the scene and OnDisable unregisters it; in
 * between, calls look the body up again through the scene rather than keep a pointer. Readers
 * accept any body and fall back to the transform or zero, while forces and velocity changes go
 * through a lookup that drops kinematic bodies. MovePosition and MoveRotation only record a target
 * in the shared body record.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_scene.h"

namespace eng {

SORTIE_REGISTER(Rigidbody, SORTIE_FIELD(mass), SORTIE_FIELD(drag), SORTIE_FIELD(angularDrag), SORTIE_FIELD(useGravity),
                SORTIE_FIELD(isKinematic), SORTIE_FIELD(freezeRotation))

namespace {
// Null when the world has no PhysicsSystem, so callers check the result before using it.
phys::PhysicsScene* SceneOf(const Component& c) {
  auto* sys = c.gameObject().world().FindSys<PhysicsSystem>();
  return sys ? &sys->scene() : nullptr;
}

// The Bullet body, when it simulates (not kinematic).
btRigidBody* Dynamic(const Rigidbody& rb) {
  // Both the component's field and Bullet's own flag must say dynamic; while the two disagree, the
  // body is treated as kinematic and the call does nothing.
  phys::PhysicsScene* s = rb.isKinematic ? nullptr : SceneOf(rb);
  btRigidBody* b = s ? s->BodyOf(rb) : nullptr;
  return b && !b->isKinematicObject() ? b : nullptr;
}

btRigidBody* Any(const Rigidbody& rb) {
  phys::PhysicsScene* s = SceneOf(rb);
  return s ? s->BodyOf(rb) : nullptr;
}
}  // namespace

void Rigidbody::OnEnable() { gameObject().world().Sys<PhysicsSystem>().scene().Register(*this); }

void Rigidbody::OnDisable() {
  if (phys::PhysicsScene* s = SceneOf(*this)) s->Unregister(*this);
}

Vec3 Rigidbody::velocity() const {
  const btRigidBody* b = Any(*this);
  return b ? phys::ToVec(b->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (btRigidBody* b = Dynamic(*this)) {
    b->setLinearVelocity(phys::ToBt(v));
    // Bullet does not integrate a sleeping body, and setting its velocity does not wake it, so
    // without this the new velocity would have no effect.
    b->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  const btRigidBody* b = Any(*this);
  return b ? phys::ToVec(b->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (btRigidBody* b = Dynamic(*this)) {
    b->setAngularVelocity(phys::ToBt(w));
    b->activate(true);
  }
}

Vec3 Rigidbody::position() const {
  const btRigidBody* b = Any(*this);
  return b ? phys::ToVec(b->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  const btRigidBody* b = Any(*this);
  return b ? phys::ToQuat(b->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::SetPosition(const Vec3& p) {
  // Teleport is given no pose, so the transform must already hold the new one. Without a physics
  // system the transform still moves.
  transform().SetPosition(p);
  if (phys::PhysicsScene* s = SceneOf(*this)) s->Teleport(*this);
}

void Rigidbody::SetRotation(const Quat& q) {
  transform().SetRotation(q);
  if (phys::PhysicsScene* s = SceneOf(*this)) s->Teleport(*this);
}

void Rigidbody::MovePosition(const Vec3& p) {
  btRigidBody* b = Any(*this);
  if (!b) return;
  // The first move since the last target starts from the body's current pose, so the half that is
  // not set stays as it is. A later MoveRotation finds hasTarget set and keeps this position, so
  // the two can be called in either order.
  if (!rec_->hasTarget) rec_->target = b->getWorldTransform();
  rec_->target.setOrigin(phys::ToBt(p));
  rec_->hasTarget = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
  btRigidBody* b = Any(*this);
  if (!b) return;
  if (!rec_->hasTarget) rec_->target = b->getWorldTransform();
  rec_->target.setRotation(phys::ToBt(glm::normalize(q)));
  rec_->hasTarget = true;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* b = Dynamic(*this);
  if (!b) return;
  const btVector3 f = phys::ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    // Bullet multiplies a force by the inverse mass, so dividing by it here cancels the mass: at
    // mass 4 the inverse is 0.25, an acceleration of 10 becomes a force of 40, and the body gains
    // 10 per second.
    case ForceMode::Acceleration: b->applyCentralForce(f / b->getInvMass()); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    // The linear factor keeps locked axes still, as Bullet's own impulse calls do.
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor()); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  btRigidBody* b = Dynamic(*this);
  if (!b) return;
  const btVector3 t = phys::ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    // Inverting the inverse world inertia gives the inertia tensor itself. Bullet applies the
    // inverse again when it integrates, which leaves the requested angular acceleration.
    case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
  AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  btRigidBody* b = Dynamic(*this);
  if (!b) return;
  const btVector3 f = phys::ToBt(force);
  // Bullet takes the point of application as an offset from the centre of mass, along world axes.
  const btVector3 rel = phys::ToBt(position) - b->getCenterOfMassPosition();
  const float mass = 1 / b->getInvMass();
  switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    // Scaling by mass makes the linear part independent of it; the spin still depends on the
    // body's inertia and the offset.
    case ForceMode::Acceleration: b->applyForce(f * mass, rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * mass, rel); break;
  }
  b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  btRigidBody* b = Dynamic(*this);
  if (!b) return;
  const Vec3 center = phys::ToVec(b->getCenterOfMassPosition());
  const float distance = glm::length(center - position);
  if (radius > 0 && distance > radius) return;
  // With radius 10 and distance 4 the scale is 0.6, so a force of 100 pushes with 60. A radius of
  // 0 or less skips both the cutoff and the falloff.
  const float scale = radius > 0 ? 1 - distance / radius : 1;
  // Only the direction uses the lowered centre; the falloff above is measured from the real
  // position.
  Vec3 dir = center - (position - Vec3(0, upwardsModifier, 0));
  const float len = glm::length(dir);
  // A body right at the apparent centre has no direction to normalise, so it is pushed straight
  // up.
  dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
  AddForce(dir * (force * scale), mode);
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* b = Any(*this);
  return b && !isKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (btRigidBody* b = Dynamic(*this)) {
    // Velocities are cleared first because Bullet keeps them through sleep, and the body would
    // resume its old motion on waking.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->forceActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Dynamic(*this)) b->activate(true);
}

}  // namespace eng
