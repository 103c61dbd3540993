#pragma once
// The aircraft controller, on an aircraft with a rigid body: the player's
// jet (steered through AxisControl / TurnControl / SpeedUp by its flight
// controls) and the enemy aircraft (on autopilot toward PositionTarget, set
// by their AirStrike::AIController). Each physics step it turns the body
// toward the commanded attitude and sets its velocity along the nose at
// Speed + MoveSpeed.
#include "platform/engine/component.h"

namespace eng {
class DamageManager;
class Rigidbody;
class WeaponLauncher;
}  // namespace eng

class FlightSystem : public eng::Component {
  SORTIE_COMPONENT(FlightSystem, eng::Component)
 public:
  float Speed = 50;
  float SpeedMax = 60;
  float MoveSpeed = 10;
  float RotationSpeed = 50;
  float SpeedPitch = 2;
  float SpeedRoll = 3;
  float SpeedYaw = 1;
  float DampingTarget = 10;
  float DampingVelocity = 5;
  bool AutoPilot = false;
  bool FollowTarget = false;
  eng::Vec3 PositionTarget{0, 0, 0};
  eng::Vec3 positionTarget{0, 0, 0};
  bool SimpleControl = false;
  eng::Vec2 LimitAxisControl{2, 1};
  bool FixedX = false, FixedY = false, FixedZ = false;
  float roll = 0, pitch = 0, yaw = 0;  // degrees per physics step
  eng::Quat mainRot{1, 0, 0, 0};
  float Mess = 30;
  bool DirectVelocity = true;
  eng::Ref<eng::DamageManager> DamageManage;
  eng::Ref<eng::WeaponLauncher> WeaponControl;

  void Start() override;
  void FixedUpdate() override;

  void AxisControl(eng::Vec2 axis);
  void AxisControl(float x, float y) { AxisControl(eng::Vec2(x, y)); }
  void TurnControl(float turn);
  void SpeedUp();
  void SpeedUp(float delta);
  // The speed it flies at now.
  float CurrentSpeed() const { return Speed + MoveSpeed; }

 private:
  float FrameTime() const;
  eng::Ref<eng::Rigidbody> body_;
};
