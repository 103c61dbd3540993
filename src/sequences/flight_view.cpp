/*
 * Moves its own object after the target and keeps a list of cameras to switch among. Cameras join
 * through AddCamera, SwitchCameras steps round the list, and Update falls back to this object's
 * own camera when none in the list is active.
 */
#include "sequences/flight_view.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/engine/world.h"
#include "platform/kits/air_player_manager.h"
#include "platform/render/camera.h"

void FlightView::Awake() { AddCamera(&gameObject()); }

void FlightView::Start() {
  if (!Target)
    if (eng::AirPlayerManager* player = eng::AirPlayerManager::Instance) Target.Reset(&player->gameObject());
}

void FlightView::AddCamera(eng::SceneObject* cam) {
  if (!cam) return;
  // A camera listed twice would take two switches to get past.
  if (std::any_of(Cameras.begin(), Cameras.end(), [&](const eng::Ref<eng::SceneObject>& c) { return c.get() == cam; }))
    return;
  Cameras.emplace_back(cam);
}

void FlightView::FixedUpdate() {
  const eng::SceneObject* target = Target.get();
  if (!target) return;
  const float dt = gameObject().world().time().fixedDeltaTime;
  const eng::Transform& t = target->transform();
  eng::Transform& me = transform();
  me.LookAt(t.position() + t.forward() * Offset.x);
  // With the default Offset and a settled ease, the camera's place is 10 behind and 0.5 * 10 = 5
  // above the target.
  const eng::Vec3 up = -t.forward() + t.up() * Offset.y;
  positionTargetUp += (up - positionTargetUp) * eng::Clamp01(dt * TurnSpeedMult);
  const eng::Vec3 goal = t.position() + positionTargetUp * Offset.z;
  const float distance = eng::Distance(me.position(), goal);
  // The share grows with distance: at 0.02 s and the default 0.5, a gap of 10 closes by a tenth
  // and a gap of 100 in one step.
  me.SetPosition(me.position() + (goal - me.position()) * eng::Clamp01(dt * distance * FollowSpeedMult));
}

void FlightView::SetCamerasOn(eng::SceneObject* o, bool on) {
  if (!o) return;
  for (eng::Camera* c : o->GetComponents<eng::Camera>()) c->SetEnabled(on);
  for (eng::AudioListener* l : o->GetComponents<eng::AudioListener>()) l->SetEnabled(on);
}

void FlightView::Update() {
  for (const auto& c : Cameras)
    if (c)
      for (eng::Camera* cam : c->GetComponents<eng::Camera>())
        if (cam->isActiveAndEnabled()) return;
  SetCamerasOn(&gameObject(), true);
}

void FlightView::SwitchCameras() {
  if (Cameras.empty()) return;
  indexCamera += 1;
  if (indexCamera >= static_cast<int>(Cameras.size())) indexCamera = 0;
  // Switched off first, so the old and new listeners are not on together. An empty chosen entry
  // leaves none on, and Update then turns on this object's own.
  for (const auto& c : Cameras) SetCamerasOn(c.get(), false);
  SetCamerasOn(Cameras[static_cast<std::size_t>(indexCamera)].get(), true);
}

SORTIE_REGISTER(FlightView, SORTIE_FIELD(Target), SORTIE_FIELD(Cameras), SORTIE_FIELD(FollowSpeedMult),
                SORTIE_FIELD(TurnSpeedMult), SORTIE_FIELD(indexCamera), SORTIE_FIELD(Offset),
                SORTIE_FIELD(positionTargetUp), SORTIE_OP(SwitchCameras), SORTIE_OP(AddCamera))
