/*
 * Turns a horizontal look angle into the body's local rotation. Enabling takes the current
 * rotation as the zero point; each frame then adds look input, sideways kick and kick recovery to
 * rotationX and eases the transform toward the resulting target. totalOffsetX links these steps:
 * it limits the kick, feeds the recovery and enters the smoothing.
 */
#include "player/playerrotate.h"

#include <cmath>

#include "mission/gp_ui_manager.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "player/look_kick.h"

void playerrotate::OnEnable() {
  originalRotation = transform().localRotation();
  tRotation = originalRotation;
  rotationX = 0;
  totalOffsetX = 0;
}

void playerrotate::Start() {
  if (!UIM) UIM = GP_UIManagerScript::instance.get();
}

void playerrotate::Update() {
  if (GP_UIManagerScript* hud = UIM.get(); hud && hud->isGamePause) return;
  eng::World& world = gameObject().world();
  const float dt = world.time().deltaTime;

  sensitivityX = eng::Input::GetButton("Aim") ? aimSens : normalSens;
  const float look = eng::Input::GetAxis("Mouse X") * sensitivityX;
  rotationX += look;

  // Computed from the total before this frame's kick is added, and used twice below so the angle
  // and the total recover by the same amount.
  const float r = look::Recovery(totalOffsetX, resetSpeed, dt, resetDelay, true);
  if (offsetX != 0 && world.random().Range(0, 2) == 1) offsetX = -offsetX;
  if (std::abs(totalOffsetX) < maxKickback) totalOffsetX += offsetX;
  else resetDelay *= 0.5f;

  // Kick and recovery are added after the clamp, so the limits apply to them only in the next
  // frame.
  rotationX = look::ClampAngle(rotationX, minimumX, maximumX) + offsetX - r;
  if (look < 0) totalOffsetX += look;
  totalOffsetX = std::max(totalOffsetX - r, 0.0f);

  // Built from originalRotation rather than the current rotation, so the unfinished easing below
  // never feeds back into the target.
  tRotation = originalRotation * eng::AngleAxisDeg(rotationX, eng::Vec3(0, 1, 0));
  const float t = look::SmoothStep(totalOffsetX, smoothFactor, dt);
  transform().SetLocalRotation(glm::slerp(transform().localRotation(), tRotation, t));
}

SORTIE_REGISTER(playerrotate, SORTIE_FIELD(sensitivityX), SORTIE_FIELD(minimumX), SORTIE_FIELD(maximumX),
                SORTIE_FIELD(rotationX), SORTIE_FIELD(aimSens), SORTIE_FIELD(normalSens), SORTIE_FIELD(offsetX),
                SORTIE_FIELD(totalOffsetX), SORTIE_FIELD(resetSpeed), SORTIE_FIELD(resetDelay),
                SORTIE_FIELD(maxKickback), SORTIE_FIELD(smoothFactor), SORTIE_FIELD(tRotation),
                SORTIE_FIELD(originalRotation), SORTIE_FIELD(UIM), SORTIE_FIELD(climbing), SORTIE_FIELD(ladderforward))
