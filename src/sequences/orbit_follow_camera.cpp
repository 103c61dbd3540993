/*
 * Eases a camera toward its place behind the target in LateUpdate, and snaps it there when
 * enabled.
 */
#include "sequences/orbit_follow_camera.h"

#include <cmath>

#include "platform/engine/world.h"

// By default the camera heads for 8 * sin 30 + 1 = 5 above the target's origin and 8 * cos 30,
// about 6.9, behind it along -x.
eng::Vec3 OrbitFollowCamera::Goal() const {
  const eng::SceneObject* t = target.get();
  const eng::Vec3 focus = (t ? t->transform().position() : transform().position()) + eng::Vec3(0, height, 0);
  const eng::Vec3 back = eng::EulerDeg(pitch, yaw, 0) * eng::Vec3(0, 0, -1);
  return focus + back * distance;
}

void OrbitFollowCamera::Place(float dt) {
  const eng::SceneObject* t = target.get();
  if (!t) return;
  const eng::Vec3 goal = Goal();
  // The exponential keeps the easing independent of frame rate: two frames of 0.05 s cover the
  // same share as one of 0.1 s, about 0.45.
  const float k = sharpness <= 0 || dt <= 0 ? 1.0f : 1.0f - std::exp(-sharpness * dt);
  transform().SetPosition(transform().position() + (goal - transform().position()) * k);
  transform().LookAt(t->transform().position() + eng::Vec3(0, height, 0));
}

void OrbitFollowCamera::OnEnable() { Place(0); }

void OrbitFollowCamera::LateUpdate() { Place(gameObject().world().time().deltaTime); }

SORTIE_REGISTER(OrbitFollowCamera, SORTIE_FIELD(target), SORTIE_FIELD(distance), SORTIE_FIELD(yaw), SORTIE_FIELD(pitch),
                SORTIE_FIELD(height), SORTIE_FIELD(sharpness))
