/*
 * Redraws the flight overlay each frame. Update follows the main camera, picks the chase or
 * cockpit view and clears the marker count and lock flag; Draw then fills them again as it places
 * its boxes. Both therefore describe the latest Update, and stay at zero and false while Show is
 * off or there is no main camera.
 */
#include "sequences/air_indicator.h"

#include "platform/engine/world.h"
#include "platform/kits/weapon_launcher.h"
#include "platform/render/camera.h"
#include "platform/render/screen_recorder.h"
#include "platform/ui/overlay.h"
#include "sequences/flight_system.h"

namespace AirStrike {

void Indicator::Awake() {
  if (CockpitCamera.empty())
    for (eng::Camera* c : gameObject().GetComponentsInChildren<eng::Camera>(true)) CockpitCamera.emplace_back(c);
  flight.Reset(GetComponent<FlightSystem>());
}

void Indicator::Update() {
  eng::Camera* main = eng::Camera::main();
  if (main != CurrentCamera.get()) CurrentCamera.Reset(main);
  const int i = PrimaryCameraIndex;
  const eng::Camera* cockpit =
      i >= 0 && i < static_cast<int>(CockpitCamera.size()) ? CockpitCamera[static_cast<std::size_t>(i)].get() : nullptr;
  // An index outside the list, or an empty entry, counts as no cockpit, so the view falls back to
  // Third.
  Mode = cockpit && cockpit->isActiveAndEnabled() ? NavMode::Cockpit : NavMode::Third;
  markers_ = 0;
  lockShown_ = false;
  if (Show && CurrentCamera) Draw(*CurrentCamera);
}

void Indicator::Draw(eng::Camera& cam) {
  const eng::Color ink(1, 1, 1, Alpha);
  const float w = static_cast<float>(cam.pixelWidth()), h = static_cast<float>(cam.pixelHeight());
  const bool third = Mode == NavMode::Third;
  const eng::Vec2 offset = third ? CrosshairOffset : CrosshairOffset_in;
  // With MarkerSize 48 the crosshair is 72 pixels wide, so on a 1000-pixel screen its left edge is
  // at 464 before the offset.
  const float cross = MarkerSize * 1.5f;
  eng::Overlay::Box({w / 2 - cross / 2 + offset.x, h / 2 - cross / 2 + offset.y, cross, cross}, ink,
                    third ? Crosshair : Crosshair_in);
  const eng::Vec3 me = transform().position();
  const eng::Vec3 nose = transform().forward();
  const eng::Vec3 eye = cam.transform().position();
  const eng::Vec3 look = cam.transform().forward();
  const FlightSystem* f = flight.get();
  eng::WeaponLauncher* launcher = f ? f->WeaponControl.get() : nullptr;
  const eng::AirWeapon* weapon = launcher ? launcher->Current() : nullptr;
  // Any missing link from flight system to weapon leaves this null, and then no object below
  // matches it.
  const eng::SceneObject* locked = weapon && weapon->Locked() ? weapon->Target() : nullptr;
  for (std::size_t t = 0; t < TargetTag.size(); ++t) {
    const std::string sprite = t < NavTexture.size() ? NavTexture[t] : std::string("frame");
    for (eng::SceneObject* o : gameObject().world().FindObjectsWithTag(TargetTag[t])) {
      const eng::Vec3 p = o->transform().position();
      const eng::Vec3 to = p - me;
      const float d = glm::length(to);
      // The lower limit skips the aircraft itself and keeps the division from dividing by zero.
      // The 0.7 is a cosine, about 45 degrees off the nose: an object 50 degrees off gives 0.64
      // and is skipped.
      if (d < 1e-3f || d >= DistanceSee || glm::dot(nose, to / d) < 0.7f) continue;
      const eng::Vec3 fromEye = p - eye;
      // The camera has its own, wider cone of 60 degrees, which also drops objects behind it
      // before they are projected to the screen.
      if (glm::length(fromEye) < 1e-3f || glm::dot(look, glm::normalize(fromEye)) <= 0.5f) continue;
      const eng::Vec3 s = cam.WorldToScreenPoint(p);
      const float m = MarkerSize;
      eng::Overlay::Box({s.x - m / 2, s.y - m / 2, m, m}, ink, sprite);
      ++markers_;
      // Reached only for objects that passed both cones, so a locked target out of view shows no
      // lock marker.
      if (o == locked) {
        const float l = m * 1.4f;
        eng::Overlay::Box({s.x - l / 2, s.y - l / 2, l, l}, eng::Color(1, 0.2f, 0.15f, Alpha), LockTexture);
        lockShown_ = true;
      }
    }
  }
  // The first lock on screen goes on record.
  if (lockShown_ && !lockReported_) {
    lockReported_ = true;
    eng::ScreenRecorder::Opened(gameObject(), "airstrike-lock", 0.1f);
  }
}

SORTIE_REGISTER_AS(Indicator, "AirStrike.Indicator", SORTIE_FIELD(TargetTag), SORTIE_FIELD(NavTexture),
                   SORTIE_FIELD(Crosshair), SORTIE_FIELD(Crosshair_in), SORTIE_FIELD(CrosshairOffset),
                   SORTIE_FIELD(CrosshairOffset_in), SORTIE_FIELD(DistanceSee), SORTIE_FIELD(Alpha),
                   SORTIE_FIELD(CockpitCamera), SORTIE_FIELD(PrimaryCameraIndex), SORTIE_FIELD(Show), SORTIE_FIELD(Mode),
                   SORTIE_FIELD(flight), SORTIE_FIELD(CurrentCamera), SORTIE_FIELD(LockTexture), SORTIE_FIELD(MarkerSize))

}  // namespace AirStrike
