/*
 * Turns the frame's vertical look input into a tilt of the local rotation. Start stores the
 * resting rotation, and each unpaused Update rebuilds the target from it with the total angle, so
 * tilt never compounds from frame to frame. Kick and its recovery feed the same angle before the
 * final slerp.
 */
#include "player/camerarotate.h"

#include <cmath>

#include "mission/gp_ui_manager.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "player/look_kick.h"

void camerarotate::Start() {
  originalRotation = transform().localRotation();
  if (!UIM) UIM = GP_UIManagerScript::instance.get();
}

void camerarotate::Update() {
  if (GP_UIManagerScript* hud = UIM.get(); hud && hud->isGamePause) return;
  eng::World& world = gameObject().world();
  const float dt = world.time().deltaTime;

  const bool aiming = eng::Input::GetButton("Aim");
  sensitivityY = aiming ? aimSens : normalSens;
  idleSway = aiming ? 0.0f : 0.01f;
  const float look = eng::Input::GetAxis("Mouse Y") * sensitivityY;
  rotationY += look;

  const float r = look::Recovery(totalOffsetY, resetSpeed, dt, resetDelay, false);
  // At the default maxKickback of 0 a total of 0 already fails this test, so any offsetY is
  // cleared before it reaches the angle.
  if (totalOffsetY < maxKickback) {
    totalOffsetY += offsetY;
  } else {
    offsetY = 0;
    resetDelay *= 0.5f;
  }

  // The clamp comes before kick, recovery and sway, so these can pass the limit until the next
  // frame: 72 clamps to 70, then sway may give 70.01.
  rotationY = look::ClampAngle(rotationY, minimumY, maximumY) + offsetY - r;
  if (look < 0) totalOffsetY += look;
  rotationY += static_cast<float>(std::sin(world.time().time)) * idleSway;
  totalOffsetY = std::max(totalOffsetY - r, 0.0f);

  // Positive look tilts the view up: a turn about the left axis.
  tRotation = originalRotation * eng::AngleAxisDeg(rotationY, eng::Vec3(-1, 0, 0));
  const float t = look::SmoothStep(totalOffsetY, smoothFactor, dt);
  transform().SetLocalRotation(glm::slerp(transform().localRotation(), tRotation, t));
}

SORTIE_REGISTER(camerarotate, SORTIE_FIELD(sensitivityY), SORTIE_FIELD(minimumY), SORTIE_FIELD(maximumY),
                SORTIE_FIELD(rotationY), SORTIE_FIELD(aimSens), SORTIE_FIELD(normalSens), SORTIE_FIELD(offsetY),
                SORTIE_FIELD(totalOffsetY), SORTIE_FIELD(resetSpeed), SORTIE_FIELD(resetDelay),
                SORTIE_FIELD(maxKickback), SORTIE_FIELD(smoothFactor), SORTIE_FIELD(tRotation),
                SORTIE_FIELD(originalRotation), SORTIE_FIELD(idleSway), SORTIE_FIELD(UIM), SORTIE_OP(dorecoil))
