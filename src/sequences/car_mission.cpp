/*
 * Keeps the car rig active only on missions that have a car, measures how far the player drives
 * it, and passes door presses to the ControlSwitcher. The driving panel swaps the shooting buttons
 * for the pedals while it is enabled.
 */
#include "sequences/car_mission.h"

#include "core/mm_data_persistence_holder.h"
#include "platform/engine/world.h"
#include "platform/render/screen_recorder.h"
#include "platform/render/touch_controls.h"
#include "player/control_switcher.h"
#include "sequences/car_script_things.h"
#include "sequences/mission_sequences.h"

bool CarMission::MissionHasCar() {
  const MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance;
  if (!holder || holder->selectedMode != 0) return false;
  return sequences::ForMission(holder->selectedEpisode, holder->selectedMission).car;
}

void CarMission::Awake() {
  if (!MissionHasCar()) {
    gameObject().SetActive(false);
    return;
  }
  if (CarScriptThings* c = car.get()) last_ = c->transform().position();
}

void CarMission::Update() {
  const CarScriptThings* c = car.get();
  const ControlSwitcher* s = ControlSwitcher::instance;
  if (!c || !c->gameObject().activeInHierarchy()) return;
  const eng::Vec3 at = c->transform().position();
  const bool driving = s && s->isCarControllerOn;
  // Both this frame and the one before must be driven, so movement in the frame the player takes
  // the wheel is not counted.
  if (driving && wasDriving_) drivenDistance += glm::length(at - last_);
  wasDriving_ = driving;
  // Stored on foot as well, so a car pushed while parked adds nothing to the next drive.
  last_ = at;
}

void CarDoorButton::Press() {
  if (ControlSwitcher* s = ControlSwitcher::instance) s->GetInOrOut();
}

void CarDriveHud::OnEnable() {
  eng::World& w = gameObject().world();
  auto* touch = w.FindSys<eng::TouchControls>();
  if (touch && touch->showShooting) {
    touch->showShooting = false;
    // Remembers that this panel hid the buttons, so OnDisable does not show buttons that were
    // already hidden.
    hidShooting_ = true;
  }
  for (const auto& o : touchOnly)
    if (o) o->SetActive(touch && touch->visible);
  eng::ScreenRecorder::Opened(gameObject(), "car-driving", 2.0f);
}

void CarDriveHud::OnDisable() {
  if (!hidShooting_) return;
  hidShooting_ = false;
  if (auto* touch = gameObject().world().FindSys<eng::TouchControls>()) touch->showShooting = true;
}

SORTIE_REGISTER(CarMission, SORTIE_FIELD(car), SORTIE_FIELD(driveTarget), SORTIE_FIELD(drivenDistance))
SORTIE_REGISTER(CarDoorButton, SORTIE_OP(Press))
SORTIE_REGISTER(CarDriveHud, SORTIE_FIELD(touchOnly))
