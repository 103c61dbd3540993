/*
 * Turns touch zones, tilt, stick, keys and mouse into steering, throttle, fire and view commands
 * for a FlightSystem. Each running frame lays out the zones, feeds them the current touches and
 * then reads them, so a zone must be fed before its finger or drag is used. The commands leave
 * roll, pitch and yaw on the FlightSystem, whose physics step turns them into motion. The on-foot
 * touch controls are hidden meanwhile, and disabling the controller puts back their earlier state.
 */
#include "sequences/flight_controls.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/kits/weapon_launcher.h"
#include "platform/render/camera.h"
#include "platform/render/render_registry.h"
#include "platform/render/touch_controls.h"
#include "platform/ui/overlay.h"
#include "sequences/air_indicator.h"
#include "sequences/flight_system.h"
#include "sequences/flight_view.h"

namespace {

eng::Vec2 ClampLength(eng::Vec2 v, float max) {
  const float l = glm::length(v);
  return l > max ? v * (max / l) : v;
}

}  // namespace

void PlayerController::Start() {
  if (!flight) flight.Reset(GetComponent<FlightSystem>());
  // A copy taken once: changing DirectVelocity on the flight system later does not reach
  // directVelocity().
  if (FlightSystem* f = flight.get()) directVelocity_ = f->DirectVelocity;
  LayOutZones();
}

// Recomputes the zones when the screen size changes. They overlap, and as each zone tracks its own
// finger, one touch can serve several: at 1280 by 720 a touch at (900, 30) steers, fires and works
// the throttle.
void PlayerController::LayOutZones() {
  eng::Vec2 size(1280, 720);
  if (const auto* reg = gameObject().world().FindSys<eng::RenderRegistry>()) size = reg->screenSize();
  if (size.x <= 0 || size.y <= 0) size = eng::Vec2(1280, 720);
  if (size == laidOutFor_) return;
  laidOutFor_ = size;
  const float w = size.x, h = size.y;
  steer_.rect = {0, 0, w, h - 100};
  fire_.rect = {w / 2, 0, w, h};
  switch_.rect = {0, h - 100, w, 100};
  throttle_.rect = {0, 0, w, 50};
}

// Claims a new touch for an idle zone and follows it until it lifts, even outside the rect. A
// second finger landing in a held zone is ignored, and pressed lasts until the next call.
void PlayerController::Feed(Zone& z) {
  z.pressed = false;
  const auto& touches = gameObject().world().Sys<eng::InputSystem>().touches();
  for (const eng::Touch& t : touches) {
    if (z.finger < 0 && t.phase == eng::TouchPhase::Began && z.rect.Contains(t.position)) {
      z.finger = t.fingerId;
      z.start = z.now = t.position;
      z.pressed = true;
    } else if (t.fingerId == z.finger) {
      z.now = t.position;
      if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) z.finger = -1;
    }
  }
  // A finger the input no longer reports has lifted.
  if (z.finger >= 0 && std::none_of(touches.begin(), touches.end(), [&](const eng::Touch& t) { return t.fingerId == z.finger; }))
    z.finger = -1;
}

void PlayerController::Update() {
  FlightSystem* f = flight.get();
  if (!f || !Active) return;
  eng::World& w = gameObject().world();
  const float dt = w.time().deltaTime;
  if (dt <= 0) return;  // paused
  const eng::InputSystem& in = w.Sys<eng::InputSystem>();
  // The on-foot buttons and stick stay off while the jet flies.
  if (auto* touch = w.FindSys<eng::TouchControls>(); touch && !footControlsHidden_) {
    // Saved once, before the flags are cleared; saving again on a later frame would record our own
    // false, and OnDisable could not bring the controls back.
    footControlsHidden_ = true;
    footMovement_ = touch->showMovement;
    footShooting_ = touch->showShooting;
    touch->showMovement = touch->showShooting = false;
  }
  LayOutZones();
  Feed(steer_);
  Feed(fire_);
  Feed(switch_);
  Feed(throttle_);

  // Set before AxisControl, which picks its pitch limit from this flag.
  f->SimpleControl = SimpleControl;
  const float sens = AccelerationSensitivity;
  if (Acceleration) {
    // A TiltY of -0.3 is neutral: at the default sensitivity of 5, a TiltY of -0.1 gives 0.2 * 0.5
    // * 5 = 0.5 of pitch input.
    const eng::Vec2 input = eng::Vec2(in.GetAxisRaw("TiltX"), (in.GetAxisRaw("TiltY") + 0.3f) * 0.5f) * sens;
    f->FixedX = false;
    f->FixedY = false;
    f->FixedZ = true;
    f->AxisControl(input);
    f->yaw += input.x * dt * f->SpeedYaw;
  } else {
    eng::Vec2 d(0);
    // At the default DragRange, 60 pixels give a deflection of 0.5; the floor of 1 avoids dividing
    // by zero.
    if (steer_.held()) d = (steer_.now - steer_.start) / std::max(1.0f, DragRange);
    // Stick and keys: pushed forward is nose down, as a drag downward.
    d += eng::Vec2(in.GetAxis("Horizontal"), -in.GetAxis("Vertical"));
    // The touch layer's look area turns the same drag into "Mouse X/Y": a
    // finger on the steering zone steers once.
    const bool touching = steer_.held();
    if (!touching) d.y += in.GetAxisRaw("Mouse Y") * MouseSensitivity;
    // Drag, stick and mouse add up, so the sum is cut back to full deflection: (1, 1) becomes
    // about (0.71, 0.71).
    d = ClampLength(d, 1);
    f->FixedX = true;
    f->FixedY = false;
    f->FixedZ = true;
    // At sensitivity 5 the factor is 3.5, so with the default limits of 2 and 1 and no
    // SimpleControl, roll saturates near a deflection of 0.57 and pitch near 0.29.
    f->AxisControl(eng::Vec2(d.x, -d.y) * (sens * 0.7f));
    f->yaw += dt * d.x * sens * 0.3f * f->SpeedYaw;
  }
  // TurnControl multiplies by the frame time, so dividing here cancels it: 10 units of Mouse X add
  // 0.5 * SpeedYaw of yaw at any frame time from 1 ms up.
  if (const float turn = in.GetAxisRaw("Mouse X") * MouseSensitivity; turn != 0 && !steer_.held())
    f->TurnControl(turn / std::max(dt, 1e-3f));

  // A slide to the left gives a negative value, which SpeedUp ignores.
  if (throttle_.held()) f->SpeedUp(std::clamp((throttle_.now.x - throttle_.start.x) / std::max(1.0f, DragRange), -1.0f, 1.0f));
  if (in.GetButton("Run1") || in.GetButton("Aim")) f->SpeedUp();

  eng::WeaponLauncher* launcher = f->WeaponControl.get();
  if (launcher && (fire_.held() || in.GetButton("Fire1"))) launcher->LaunchCurrent();
  if (launcher && (switch_.pressed || in.GetButtonDown("Inventory"))) launcher->SwitchWeapon();
  if (in.GetButtonDown("Crouch"))
    if (FlightView* view = w.FindObjectOfType<FlightView>()) view->SwitchCameras();
  if (ShowHowto) DebugButtons();
}

void PlayerController::DebugButtons() {
  FlightSystem* f = flight.get();
  auto label = [](const char* what, bool on) { return std::string(what) + (on ? "True" : "False"); };
  if (eng::Overlay::Button({20, 150, 200, 40}, label("Gyroscope ", Acceleration))) Acceleration = !Acceleration;
  if (eng::Overlay::Button({20, 200, 200, 40}, "Change View"))
    if (FlightView* view = gameObject().world().FindObjectOfType<FlightView>()) view->SwitchCameras();
  if (eng::Overlay::Button({20, 250, 200, 40}, "Change Weapons"))
    if (eng::WeaponLauncher* launcher = f ? f->WeaponControl.get() : nullptr) launcher->SwitchWeapon();
  // Reaches the flight system on the next Update, which copies the flag before steering.
  if (eng::Overlay::Button({20, 300, 200, 40}, label("Simple Control ", SimpleControl))) SimpleControl = !SimpleControl;
}

void PlayerController::OnDisable() {
  if (!footControlsHidden_) return;
  // Cleared so that a controller enabled again saves and hides the controls afresh.
  footControlsHidden_ = false;
  if (auto* touch = gameObject().world().FindSys<eng::TouchControls>()) {
    touch->showMovement = footMovement_;
    touch->showShooting = footShooting_;
  }
}

// Needs both the overlay on this object and a FlightView in the scene; with either missing, the
// view keeps the cameras it has.
void PlayerManager::Start() {
  const AirStrike::Indicator* overlay = GetComponent<AirStrike::Indicator>();
  FlightView* view = gameObject().world().FindObjectOfType<FlightView>();
  if (!overlay || !view) return;
  for (const auto& cam : overlay->CockpitCamera)
    if (cam) view->AddCamera(&cam->gameObject());
}

SORTIE_REGISTER(PlayerController, SORTIE_FIELD(flight), SORTIE_FIELD(Active), SORTIE_FIELD(Acceleration),
                SORTIE_FIELD(AccelerationSensitivity), SORTIE_FIELD(SimpleControl), SORTIE_FIELD(ShowHowto),
                SORTIE_FIELD(DragRange), SORTIE_FIELD(MouseSensitivity))
SORTIE_REGISTER(PlayerManager)
