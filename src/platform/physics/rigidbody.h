#pragma once
// A simulated body. Its shape is every solid collider on its object and on
// children without a rigid body of their own; it simulates on the fixed step
// and writes its pose back to the transform after each one. Moving the
// transform teleports it (velocity kept). The centre of mass is the object's
// origin.
//
// Kinematic bodies follow their transform (or MovePosition/MoveRotation),
// push dynamic bodies and ignore forces.
#include "platform/engine/component.h"

namespace eng {

namespace phys {
struct BodyRec;
class PhysicsScene;
}  // namespace phys

enum class ForceMode {
  Force,           // mass * distance / time^2, applied over the next step
  Acceleration,    // distance / time^2, over the next step, mass ignored
  Impulse,         // mass * distance / time, at once
  VelocityChange,  // distance / time, at once, mass ignored
};

class Rigidbody : public Component {
  SORTIE_COMPONENT(Rigidbody, eng::Component)
 public:
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vec3& w);
  // The body's pose in the simulation (the transform's until it first syncs).
  Vec3 position() const;
  Quat rotation() const;
  // Teleports the body and its transform now (velocity kept).
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);

  // Kinematic: moves there during the next step (pushing what is in the way).
  // Dynamic: teleports there at the next step.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
  // A push away from `position`, falling off linearly to nothing at `radius`
  // (radius 0: full force at any distance), applied at the centre of mass.
  // `upwardsModifier` lowers the apparent centre so the push also lifts.
  void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class phys::PhysicsScene;
  phys::BodyRec* rec_ = nullptr;
};

}  // namespace eng
