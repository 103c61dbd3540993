/*
 * Flies an aircraft by keeping a commanded attitude in mainRot and turning the rigid body toward
 * it. AxisControl, TurnControl and SpeedUp run on frame time and leave their results in roll,
 * pitch, yaw and MoveSpeed; FixedUpdate applies them on physics time, or steers toward
 * PositionTarget on autopilot. Start must have found the rigid body, or the physics step does
 * nothing.
 */
#include "sequences/flight_system.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/kits/air_damage.h"
#include "platform/kits/weapon_launcher.h"
#include "platform/physics/rigidbody.h"

namespace {

eng::Quat Toward(const eng::Quat& from, const eng::Quat& to, float t) {
  return glm::slerp(from, to, eng::Clamp01(t));
}

}  // namespace

float FlightSystem::FrameTime() const { return gameObject().world().time().deltaTime; }

void FlightSystem::Start() {
  if (!DamageManage) DamageManage.Reset(GetComponent<eng::DamageManager>());
  if (!WeaponControl) WeaponControl.Reset(GetComponent<eng::WeaponLauncher>());
  mainRot = transform().rotation();
  body_.Reset(GetComponent<eng::Rigidbody>());
  if (eng::Rigidbody* rb = body_.get()) rb->mass = Mess;
}

void FlightSystem::FixedUpdate() {
  eng::Rigidbody* rb = body_.get();
  if (!rb) return;
  const float dt = gameObject().world().time().fixedDeltaTime;
  const eng::Vec3 at = rb->position();
  eng::Quat rot = rb->rotation();
  if (!AutoPilot) {
    // Multiplied on the right, so the turns are about the aircraft's own axes.
    mainRot = mainRot * eng::EulerDeg(pitch, yaw, -roll);
    if (SimpleControl) {
      // The held axes of the attitude settle level.
      eng::Vec3 e = eng::ToEulerDeg(mainRot);
      if (FixedX) e.x = 1;
      if (FixedY) e.y = 1;
      if (FixedZ) e.z = 1;
      mainRot = Toward(mainRot, eng::EulerDeg(e), 2 * dt);
    }
    // With RotationSpeed 50, a step of 0.02 s gives a share of 1: the body takes the commanded
    // attitude at once.
    rot = Toward(rot, mainRot, dt * RotationSpeed);
  } else if (FollowTarget) {
    // The lower-case positionTarget trails the upper-case one, closing a fifth of the gap per 0.02
    // s step at the default damping of 10.
    positionTarget += (PositionTarget - positionTarget) * eng::Clamp01(dt * DampingTarget);
    const eng::Vec3 to = positionTarget - at;
    if (glm::length(to) > 1e-3f) mainRot = eng::LookRotation(to);
    rot = Toward(rot, mainRot, dt * RotationSpeed * 0.01f);
    // Banks into the turn: noses toward the target's height and rolls
    // toward its side.
    eng::Vec3 local = glm::inverse(rot) * to;
    if (glm::length(local) > 1e-3f) local = glm::normalize(local);
    // local is at most unit length, so one step adds up to 2 degrees of nose and 10 of bank.
    rot = rot * eng::AngleAxisDeg(-2 * local.y, eng::Vec3(1, 0, 0)) * eng::AngleAxisDeg(-10 * local.x, eng::Vec3(0, 0, 1));
  }
  rb->SetRotation(glm::normalize(rot));
  // Spin picked up from contacts would otherwise go on turning the body between steps.
  rb->SetAngularVelocity(eng::Vec3(0));
  const eng::Vec3 goal = (rot * eng::Vec3(0, 0, 1)) * CurrentSpeed();
  if (DirectVelocity) rb->SetVelocity(goal);
  else rb->SetVelocity(rb->velocity() + (goal - rb->velocity()) * eng::Clamp01(dt * DampingVelocity));
  yaw += (0 - yaw) * eng::Clamp01(dt);
  // MoveSpeed settles toward Speed, so with the defaults the aircraft cruises near 50 + 50 = 100,
  // and a boost pulls it toward 50 + 60 = 110.
  MoveSpeed += (Speed - MoveSpeed) * eng::Clamp01(dt);
}

// Eases toward the clamped input instead of jumping: an axis.x of 3.5 is cut to 2 and aims for a
// roll of 6, of which a 0.02 s frame adds 0.12 from zero. Call it with zero input too, since
// nothing else here brings roll and pitch back.
void FlightSystem::AxisControl(eng::Vec2 axis) {
  if (SimpleControl) LimitAxisControl.y = LimitAxisControl.x;
  const float t = eng::Clamp01(FrameTime());
  const float r = std::clamp(axis.x, -LimitAxisControl.x, LimitAxisControl.x) * SpeedRoll;
  const float p = std::clamp(axis.y, -LimitAxisControl.y, LimitAxisControl.y) * SpeedPitch;
  roll += (r - roll) * t;
  pitch += (p - pitch) * t;
}

void FlightSystem::TurnControl(float turn) { yaw += FrameTime() * turn * SpeedYaw; }

void FlightSystem::SpeedUp() { MoveSpeed += (SpeedMax - MoveSpeed) * eng::Clamp01(10 * FrameTime()); }

void FlightSystem::SpeedUp(float delta) {
  if (delta < 0) return;
  MoveSpeed += (SpeedMax - MoveSpeed) * eng::Clamp01(delta * 10 * FrameTime());
}

// SpeedUp is overloaded, so the cast picks the version without arguments.
SORTIE_REGISTER(FlightSystem, SORTIE_FIELD(Speed), SORTIE_FIELD(SpeedMax), SORTIE_FIELD(MoveSpeed),
                SORTIE_FIELD(RotationSpeed), SORTIE_FIELD(SpeedPitch), SORTIE_FIELD(SpeedRoll), SORTIE_FIELD(SpeedYaw),
                SORTIE_FIELD(DampingTarget), SORTIE_FIELD(DampingVelocity), SORTIE_FIELD(AutoPilot),
                SORTIE_FIELD(FollowTarget), SORTIE_FIELD(PositionTarget), SORTIE_FIELD(positionTarget),
                SORTIE_FIELD(SimpleControl), SORTIE_FIELD(LimitAxisControl), SORTIE_FIELD(FixedX), SORTIE_FIELD(FixedY),
                SORTIE_FIELD(FixedZ), SORTIE_FIELD(roll), SORTIE_FIELD(pitch), SORTIE_FIELD(yaw), SORTIE_FIELD(mainRot),
                SORTIE_FIELD(Mess), SORTIE_FIELD(DirectVelocity), SORTIE_FIELD(DamageManage), SORTIE_FIELD(WeaponControl),
                ::eng::reflect::Op("SpeedUp", static_cast<void (FlightSystem::*)()>(&FlightSystem::SpeedUp)),
                ::eng::reflect::Op("TurnControl", &FlightSystem::TurnControl))
