/*
 * Hands control back and forth between the player on foot and the car. GetInOrOut picks the
 * direction from isCarControllerOn. Getting in runs TurnCarControllerOn(true), which shuts the
 * on-foot side down through TurnShootingControllerOff. Getting out runs OutFromCar, then
 * TurnShootingControllerOn, which first calls TurnCarControllerOn(false) and then puts the player
 * and partner back on foot.
 */
#include "player/control_switcher.h"

#include "ai/target_id.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/kits/vehicle_controller.h"
#include "sequences/car_script_things.h"

namespace {
void SetActive(eng::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// The player's tag goes to the car while it is driven (the soldiers look
// for the tag); the car gets its own back after.
constexpr const char* kPlayerTag = "Player";
}  // namespace

void ControlSwitcher::Awake() { instance.KeepLatest(this); }

void ControlSwitcher::OnDestroy() { instance.Release(this); }

eng::SceneObject* ControlSwitcher::Player() const {
  const GameManagerScript* gm = GameManagerScript::Instance;
  return gm ? gm->player.get() : nullptr;
}

// Tests activeInHierarchy, so a button under a hidden panel does not count as an offer. Without a
// HUD or a button the answer is false and nobody can get in.
bool ControlSwitcher::CarOffered() {
  const GP_UIManagerScript* hud = GP_UIManagerScript::instance;
  const eng::SceneObject* button = hud ? hud->CarSitButton.get() : nullptr;
  return button && button->activeInHierarchy();
}

void ControlSwitcher::GetInOrOut() {
  const std::uint64_t frame = gameObject().world().time().frameCount;
  if (frame == switchedFrame_) return;  // the key and a button in one frame: one switch
  if (isCarControllerOn) {
    switchedFrame_ = frame;
    OutFromCar();
    return;
  }
  const CarScriptThings* car = CarScriptThings::instance;
  // A refused request returns before switchedFrame_ is set, so it does not use up the frame's one
  // switch.
  if (!car || car->Destroyed || !car->gameObject().activeInHierarchy() || !CarOffered()) return;
  switchedFrame_ = frame;
  TurnCarControllerOn(true);
}

void ControlSwitcher::Update() {
  if (eng::Input::GetButtonDown("Vehicle")) GetInOrOut();
}

void ControlSwitcher::TurnCarControllerOn(bool Val) {
  for (const auto& o : CarControllerThings) SetActive(o.get(), Val);
  if (Val) {
    TurnShootingControllerOff();
    // The car button gives way to the driving panel's own.
    if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) SetActive(hud->CarSitButton.get(), false);
  }
  CarScriptThings* car = CarScriptThings::instance;
  eng::SceneObject* carObj = car ? &car->gameObject() : nullptr;
  eng::VehicleController* vehicle = carObj ? carObj->GetComponent<eng::VehicleController>() : nullptr;
  if (carObj) {
    // The player's vehicle: what the enemies aim at while it is driven.
    if (Val && !carTagged_) {
      // carTagged_ guards the saved tag: a second call with true would otherwise store "Player" as
      // the car's own tag, and getting out could no longer restore it.
      carOwnTag_ = carObj->tag();
      carTagged_ = true;
      carObj->SetTag(kPlayerTag);
    } else if (!Val && carTagged_) {
      carTagged_ = false;
      carObj->SetTag(carOwnTag_);
    }
    if (auto* target = carObj->GetComponent<TarvokAI::TargetID>()) target->SetEnabled(Val);
  }
  if (vehicle) vehicle->SetEngineRunning(Val);
  if (car) {
    SetActive(car->CharacterCar.get(), Val);
    if (eng::SceneObject* partner = car->CharacterPCar.get()) partner->SetActive(Val);
    else eng::log::Warn("Car partner player not set");
  }
  if (vehicle) vehicle->SetCarControl(Val);
  // Runs in both directions, so after a call with false the player still hangs under the car until
  // TurnShootingControllerOn moves it to PlayerHolder.
  if (eng::SceneObject* p = Player(); p && carObj) p->transform().SetParent(carObj);
  isCarControllerOn = Val;
}

void ControlSwitcher::TurnShootingControllerOff() {
  SetActive(Player(), false);
  SetActive(PartnerObj.get(), false);
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->ToSetShootingUI(false);
  ShootingControllerOffThings.Invoke();
}

void ControlSwitcher::TurnShootingControllerOn(eng::SceneObject* playerPosition) {
  // Must come before the SetParent below, since this call parents the player to the car and would
  // undo it.
  TurnCarControllerOn(false);
  GP_UIManagerScript* hud = GP_UIManagerScript::instance;
  if (hud) SetActive(hud->CarSitButton.get(), false);
  if (eng::SceneObject* p = Player()) p->transform().SetParent(PlayerHolder.get());
  if (GameManagerScript* gm = GameManagerScript::Instance) gm->ResetPlayerFPSPosition(playerPosition);
  if (eng::SceneObject* partner = PartnerObj.get()) {
    // With no exit point the partner reappears where it was last left.
    if (playerPosition) partner->transform().SetPosition(playerPosition->transform().position());
    partner->SetActive(true);
  }
  if (hud) hud->ToSetShootingUI(true);
  ShootingControllerOnThings.Invoke();
}

void ControlSwitcher::OutFromCar() {
  if (!isCarControllerOn) return;
  // Cleared before the work starts, so a ShootingControllerOnThings listener that calls OutFromCar
  // again returns at once.
  isCarControllerOn = false;
  CarScriptThings* car = CarScriptThings::instance;
  TurnShootingControllerOn(car ? car->ClearExitPoint() : nullptr);
  if (eng::VehicleController* vehicle = car ? car->GetComponent<eng::VehicleController>() : nullptr) {
    vehicle->SetEngineRunning(false);
    vehicle->SetCarControl(false);
  }
}

SORTIE_REGISTER(ControlSwitcher, SORTIE_FIELD(CarControllerThings), SORTIE_FIELD(ShootingControllerOnThings),
                SORTIE_FIELD(ShootingControllerOffThings), SORTIE_FIELD(PlayerHolder), SORTIE_FIELD(PartnerObj),
                SORTIE_FIELD(isCarControllerOn), SORTIE_OP(TurnCarControllerOn), SORTIE_OP(TurnShootingControllerOff),
                SORTIE_OP(TurnShootingControllerOn), SORTIE_OP(OutFromCar), SORTIE_OP(GetInOrOut))
