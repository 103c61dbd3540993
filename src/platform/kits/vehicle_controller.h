#pragma once
// A four-wheeled vehicle on ray-cast wheels: a dynamic rigid body on the same
// object carries it, and each wheel is a ray cast down from its anchor every
// physics step. A wheel on the ground pushes the body up with a damped
// spring, holds it against sliding sideways, drives it with the engine and
// slows it with the brakes, all limited by what the tyre's load can grip.
//
// The body's centre of mass is its object's origin: put the origin low, near
// the wheel anchors, and the body will not roll over in a hard turn.
//
//   auto* car = obj->AddComponent<eng::VehicleController>();
//   car->SetEngineRunning(true);
//   car->throttle = 1;          // or SetCarControl(true): the controls drive it
//
// Controls while `controlled` (read each physics step): "Horizontal" steers,
// "Vertical" forward is throttle and back brakes (and reverses once
// stopped), "Fire1" is full throttle, "Aim" full brake, "Jump" the hand
// brake. Without the engine or without a driver the hand brake holds it.
// The operations "SetEngineRunning" and "SetCarControl" (bool) are there for
// named messages.
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/layers.h"

namespace eng {

class Rigidbody;

class VehicleController : public Component {
  SORTIE_COMPONENT(VehicleController, eng::Component)
 public:
  // Wheel anchors in the body's frame (the top of each suspension); the first
  // `steeredWheels` steer, the rest are driven.
  std::vector<Vec3> wheelPositions{{-0.8f, 0.4f, 1.3f}, {0.8f, 0.4f, 1.3f}, {-0.8f, 0.4f, -1.3f}, {0.8f, 0.4f, -1.3f}};
  int steeredWheels = 2;
  bool allWheelDrive = false;  // the steered wheels are driven too
  // Optional wheel models, by index: placed at the wheel's centre, spun and steered.
  std::vector<Ref<SceneObject>> wheelVisuals;
  float wheelRadius = 0.35f;
  float suspensionTravel = 0.35f;  // from the anchor down to the wheel centre at rest
  float springStiffness = 35000;   // newtons per metre, each wheel
  float springDamping = 3000;      // newtons per metre per second, each wheel
  float engineForce = 7000;        // newtons at full throttle, shared by the driven wheels
  float brakeForce = 9000;         // newtons at full brake, shared by all wheels
  float handBrakeForce = 12000;
  float reverseForce = 3500;
  float maxSpeed = 20;             // metres per second forward
  float maxReverseSpeed = 6;
  float maxSteerAngle = 32;        // degrees at standstill
  float steerAtSpeed = 0.45f;      // fraction of it left at top speed
  float steerRate = 3;             // full lock in 1/steerRate s
  float grip = 1.1f;               // tyre friction coefficient
  float rollingResistance = 0.15f; // per second, of the speed
  // What the wheels stand on: not the player's own, weapon or soldier layers.
  LayerMask groundMask = kDefaultRaycastLayers & ~LayerBits({8, 9, 14, 24});

  bool engineRunning = false;
  bool controlled = false;  // the controls drive it (a person is at the wheel)

  // Commands, 0..1 (steer -1..1); the controls overwrite them while `controlled`.
  float throttle = 0;
  float brake = 0;
  float steer = 0;
  bool handBrake = false;

  void SetEngineRunning(bool on) { engineRunning = on; }
  void SetCarControl(bool on);

  // Signed speed along the body's forward axis, metres per second.
  float forwardSpeed() const;
  int wheelsOnGround() const;
  float steerAngle() const { return steerAngle_; }

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;  // wheel models

 private:
  struct WheelState {
    bool grounded = false;
    float compression = 0;  // metres the spring is pressed in
    float spin = 0;         // degrees the wheel has turned
    float hitDistance = 0;
  };
  void ReadControls();

  Rigidbody* body_ = nullptr;
  std::vector<WheelState> state_;
  float steerAngle_ = 0;
};

}  // namespace eng
