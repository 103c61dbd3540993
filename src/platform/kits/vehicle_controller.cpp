#include "platform/kits/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace eng {

namespace {

// The nearest hit along the ray that is not part of the vehicle itself.
bool GroundHit(const SceneObject& self, const Vec3& from, const Vec3& down, float length, LayerMask mask,
               RaycastHit& out) {
  for (const RaycastHit& h : Physics::RaycastAll(from, down, length, mask, QueryTriggerInteraction::Ignore)) {
    if (!h.object || h.object == &self || h.object->transform().IsChildOf(self)) continue;
    out = h;
    return true;
  }
  return false;
}

}  // namespace

void VehicleController::Awake() { body_ = GetComponent<Rigidbody>(); }

void VehicleController::SetCarControl(bool on) {
  controlled = on;
  if (!on) {
    throttle = brake = steer = 0;
    handBrake = false;
  }
}

float VehicleController::forwardSpeed() const {
  if (!body_) return 0;
  return glm::dot(body_->velocity(), body_->rotation() * Vec3(0, 0, 1));
}

int VehicleController::wheelsOnGround() const {
  return static_cast<int>(std::count_if(state_.begin(), state_.end(), [](const WheelState& w) { return w.grounded; }));
}

void VehicleController::ReadControls() {
  const float v = Input::GetAxis("Vertical");
  steer = std::clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
  throttle = std::max(Input::GetButton("Fire1") ? 1.0f : 0.0f, std::clamp(v, 0.0f, 1.0f));
  brake = std::max(Input::GetButton("Aim") ? 1.0f : 0.0f, std::clamp(-v, 0.0f, 1.0f));
  handBrake = Input::GetButton("Jump");
}

void VehicleController::FixedUpdate() {
  if (!body_) body_ = GetComponent<Rigidbody>();
  Rigidbody* rb = body_;
  if (!rb || rb->isKinematic || wheelPositions.empty()) return;
  if (controlled) ReadControls();
  const float dt = gameObject().world().time().fixedDeltaTime;
  if (dt <= 0) return;
  state_.resize(wheelPositions.size());

  const Vec3 origin = rb->position();
  const Quat rot = rb->rotation();
  const Vec3 up = rot * Vec3(0, 1, 0);
  const Vec3 bodyForward = rot * Vec3(0, 0, 1);
  const Vec3 velocity = rb->velocity();
  const Vec3 spin = rb->angularVelocity();
  const float speed = glm::dot(velocity, bodyForward);

  // Steering eases toward the command and narrows with speed, as a person
  // turning the wheel at speed would.
  const float atSpeed = Lerp(1.0f, steerAtSpeed, std::abs(speed) / std::max(maxSpeed, 1.0f));
  const float wanted = steer * maxSteerAngle * atSpeed;
  const float step = maxSteerAngle * steerRate * dt;
  steerAngle_ += std::clamp(wanted - steerAngle_, -step, step);

  // What the wheels are asked for. Without the engine or a driver the car
  // stands on its hand brake.
  const bool driven = engineRunning;
  float drive = 0;
  float braking = 0;
  if (driven) {
    if (throttle > 0 && speed < maxSpeed) drive = throttle * engineForce;
    if (brake > 0) {
      if (speed > 0.5f) braking = brake * brakeForce;
      else if (speed > -maxReverseSpeed) drive = -brake * reverseForce;  // stopped: back up
    }
  }
  const bool holding = handBrake || !driven || (!controlled && throttle <= 0 && brake <= 0);
  const int wheels = static_cast<int>(wheelPositions.size());
  const int drivenWheels = std::max(1, allWheelDrive ? wheels : wheels - steeredWheels);
  const float wheelMass = rb->mass / static_cast<float>(wheels);
  const float rayLength = suspensionTravel + wheelRadius;

  for (int i = 0; i < wheels; ++i) {
    WheelState& ws = state_[static_cast<std::size_t>(i)];
    const Vec3 anchor = origin + rot * wheelPositions[static_cast<std::size_t>(i)];
    RaycastHit hit;
    if (!GroundHit(gameObject(), anchor, -up, rayLength, groundMask, hit)) {
      ws.grounded = false;
      ws.compression = 0;
      ws.hitDistance = rayLength;
      continue;
    }
    const float compression = rayLength - hit.distance;
    const float compressionRate = ws.grounded ? (compression - ws.compression) / dt : 0.0f;
    ws.grounded = true;
    ws.compression = compression;
    ws.hitDistance = hit.distance;
    const float load = std::max(0.0f, springStiffness * compression + springDamping * compressionRate);
    rb->AddForceAtPosition(up * load, anchor);

    // The tyre's frame on the ground it stands on.
    const bool steered = i < steeredWheels;
    const Vec3 n = hit.normal;
    Vec3 fwd = steered ? AngleAxisDeg(steerAngle_, up) * bodyForward : bodyForward;
    fwd -= n * glm::dot(fwd, n);
    if (glm::length(fwd) < 1e-4f) continue;
    fwd = glm::normalize(fwd);
    const Vec3 side = glm::cross(n, fwd);
    const Vec3 pointVelocity = velocity + glm::cross(spin, hit.point - origin);
    const float along = glm::dot(pointVelocity, fwd);
    const float across = glm::dot(pointVelocity, side);

    // Sideways: take out the slide within a step or two, as far as the tyre grips.
    float lateral = -across * wheelMass / dt * (holding ? 0.6f : 0.9f);
    // Along: the engine on driven wheels, the brakes on all, rolling resistance.
    float longitudinal = -along * wheelMass * rollingResistance;
    if (!steered || allWheelDrive) longitudinal += drive / static_cast<float>(drivenWheels);
    float stop = braking / static_cast<float>(wheels);
    if (holding) stop = std::max(stop, handBrakeForce / static_cast<float>(wheels));
    if (stop > 0) {
      // Never more than brings the wheel to rest this step (no shaking at a standstill).
      const float toRest = std::abs(along) * wheelMass / dt;
      longitudinal -= std::copysign(std::min(stop, toRest), along);
    }
    // The friction circle: the load decides what the tyre can hold.
    const float limit = grip * load;
    const float total = std::hypot(lateral, longitudinal);
    if (total > limit && total > 0) {
      lateral *= limit / total;
      longitudinal *= limit / total;
    }
    // Pushed at the anchor's height rather than the ground's, so cornering
    // leans the body instead of tipping it.
    rb->AddForceAtPosition(side * lateral + fwd * longitudinal, anchor);
    ws.spin += along / std::max(wheelRadius, 0.05f) * dt * kRad2Deg;
  }
}

void VehicleController::LateUpdate() {
  const std::size_t n = std::min(wheelVisuals.size(), state_.size());
  for (std::size_t i = 0; i < n; ++i) {
    SceneObject* v = wheelVisuals[i].get();
    if (!v || i >= wheelPositions.size()) continue;
    const WheelState& ws = state_[i];
    const float drop = ws.grounded ? ws.hitDistance - wheelRadius : suspensionTravel;
    Transform& t = v->transform();
    if (t.parent() != &gameObject()) continue;  // placed in the body's frame only
    t.SetLocalPosition(wheelPositions[i] - Vec3(0, drop, 0));
    const float yaw = static_cast<int>(i) < steeredWheels ? steerAngle_ : 0.0f;
    // Wheel models are cylinders on their side (axis along x).
    t.SetLocalRotation(EulerDeg(0, yaw, 0) * EulerDeg(std::fmod(ws.spin, 360.0f), 0, 0) * EulerDeg(0, 0, 90));
  }
}

SORTIE_REGISTER(VehicleController, SORTIE_FIELD(wheelPositions), SORTIE_FIELD(steeredWheels),
                SORTIE_FIELD(allWheelDrive), SORTIE_FIELD(wheelVisuals), SORTIE_FIELD(wheelRadius),
                SORTIE_FIELD(suspensionTravel), SORTIE_FIELD(springStiffness), SORTIE_FIELD(springDamping),
                SORTIE_FIELD(engineForce), SORTIE_FIELD(brakeForce), SORTIE_FIELD(handBrakeForce),
                SORTIE_FIELD(reverseForce), SORTIE_FIELD(maxSpeed), SORTIE_FIELD(maxReverseSpeed),
                SORTIE_FIELD(maxSteerAngle), SORTIE_FIELD(steerAtSpeed), SORTIE_FIELD(steerRate), SORTIE_FIELD(grip),
                SORTIE_FIELD(rollingResistance), SORTIE_FIELD(groundMask), SORTIE_FIELD(engineRunning),
                SORTIE_FIELD(controlled), SORTIE_OP(SetEngineRunning), SORTIE_OP(SetCarControl))

}  // namespace eng
