#include "sequences/car_script_things.h"

#include "ai/hit_boxx.h"
#include "mission/gp_ui_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/screen_recorder.h"
#include "player/control_switcher.h"

namespace {
bool IsPlayer(const eng::Collider& c) { return c.gameObject().CompareTag("Player"); }

// Room for a standing player at `p` (feet): two spheres up the body, against
// everything solid but the player's own and weapon layers.
bool RoomAt(const eng::Vec3& p) {
  constexpr eng::LayerMask kSolid = eng::kDefaultRaycastLayers & ~eng::LayerBits({8, 9});
  constexpr auto kNoTriggers = eng::QueryTriggerInteraction::Ignore;
  return !eng::Physics::CheckSphere(p + eng::Vec3(0, 0.55f, 0), 0.35f, kSolid, kNoTriggers) &&
         !eng::Physics::CheckSphere(p + eng::Vec3(0, 1.45f, 0), 0.35f, kSolid, kNoTriggers);
}

// Shows or hides the HUD's car button; true when it came up.
bool ShowCarButton(bool on) {
  GP_UIManagerScript* hud = GP_UIManagerScript::instance;
  eng::SceneObject* button = hud ? hud->CarSitButton.get() : nullptr;
  if (!button || button->activeSelf() == on) return false;
  button->SetActive(on);
  return on;
}
}  // namespace

void CarScriptThings::Awake() {
  if (!instance) instance.KeepLatest(this);
}

void CarScriptThings::OnDestroy() { instance.Release(this); }

bool CarScriptThings::Driving() {
  const ControlSwitcher* s = ControlSwitcher::instance;
  return s && s->isCarControllerOn;
}

void CarScriptThings::Start() {
  for (HitBoxx* part : gameObject().GetComponentsInChildren<HitBoxx>(true)) part->myScript.Reset(this);
}

void CarScriptThings::OnTriggerEnter(eng::Collider& other) {
  if (!IsPlayer(other) || Driving() || Destroyed) return;
  instance.KeepLatest(this);
  // A recorded run keeps the first time the car is offered: the car seen
  // from beside it, the button up.
  if (ShowCarButton(true) && !recorded_) {
    recorded_ = true;
    eng::ScreenRecorder::Opened(*GP_UIManagerScript::instance->CarSitButton, "car", 1.0f);
  }
}

void CarScriptThings::OnTriggerExit(eng::Collider& other) {
  if (!IsPlayer(other) || Driving()) return;
  ShowCarButton(false);
}

void CarScriptThings::Damage(float amount) {
  Health -= amount;
  if (Health <= 50)
    if (eng::SceneObject* s = Smoke.get()) s->SetActive(true);
  if (Health <= 0 && !Destroyed) OnCarDestroyed();
}

void CarScriptThings::OnCarDestroyed() {
  // Marked first: getting the player out runs code that asks whether the
  // car can still be driven.
  Destroyed = true;
  eng::log::Info("car destroyed");
  if (ControlSwitcher* s = ControlSwitcher::instance) s->OutFromCar();
  ShowCarButton(false);
  if (eng::SceneObject* wreck = destroyedVehicle.get()) {
    wreck->transform().SetParent(nullptr, true);
    wreck->SetActive(true);
  }
  gameObject().SetActive(false);
}

eng::SceneObject* CarScriptThings::ClearExitPoint() {
  eng::SceneObject* exit = PlayerExitPoint.get();
  if (!exit || exit->transform().parent() != &gameObject()) return exit;
  eng::Physics::SyncTransforms();
  if (RoomAt(exit->transform().position())) return exit;
  eng::Transform& t = exit->transform();
  const eng::Vec3 local = t.localPosition();
  const eng::Vec3 mirrored(-local.x, local.y, local.z);
  if (RoomAt(transform().TransformPoint(mirrored))) t.SetLocalPosition(mirrored);
  return exit;
}

SORTIE_REGISTER(CarScriptThings, SORTIE_FIELD(PlayerExitPoint), SORTIE_FIELD(CharacterCar), SORTIE_FIELD(CharacterPCar),
                SORTIE_FIELD(Health), SORTIE_FIELD(destroyedVehicle), SORTIE_FIELD(Smoke), SORTIE_FIELD(Destroyed),
                SORTIE_OP(OnCarDestroyed))
