#include "player/control_switcher.h"

#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "platform/engine/log.h"

namespace {
void SetActive(eng::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void ControlSwitcher::Awake() { instance.KeepLatest(this); }

void ControlSwitcher::OnDestroy() {
  instance.Release(this);
}

eng::SceneObject* ControlSwitcher::CarPart(const char* name) const {
  eng::SceneObject* c = car.get();
  return c ? c->transform().Find(name) : nullptr;
}

eng::SceneObject* ControlSwitcher::Player() const {
  const GameManagerScript* gm = GameManagerScript::Instance;
  return gm ? gm->player.get() : nullptr;
}

void ControlSwitcher::TurnCarControllerOn(bool Val) {
  for (const auto& o : CarControllerThings) SetActive(o.get(), Val);
  if (Val) TurnShootingControllerOff();
  eng::SceneObject* c = car.get();
  if (c) c->SendMessage("SetEngineRunning", Val);
  SetActive(CarPart("CharacterCar"), Val);
  if (eng::SceneObject* partner = CarPart("CharacterPCar")) partner->SetActive(Val);
  else eng::log::Warn("Car partner player not set");
  if (c) c->SendMessage("SetCarControl", Val);
  if (eng::SceneObject* p = Player(); p && c) p->transform().SetParent(c);
  isCarControllerOn = Val;
}

void ControlSwitcher::TurnShootingControllerOff() {
  SetActive(Player(), false);
  SetActive(PartnerObj.get(), false);
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->ToSetShootingUI(false);
  ShootingControllerOffThings.Invoke();
}

void ControlSwitcher::TurnShootingControllerOn(eng::SceneObject* playerPosition) {
  TurnCarControllerOn(false);
  GP_UIManagerScript* hud = GP_UIManagerScript::instance;
  if (hud) SetActive(hud->CarSitButton.get(), false);
  if (eng::SceneObject* p = Player()) p->transform().SetParent(PlayerHolder.get());
  if (GameManagerScript* gm = GameManagerScript::Instance) gm->ResetPlayerFPSPosition(playerPosition);
  if (eng::SceneObject* partner = PartnerObj.get()) {
    if (playerPosition) partner->transform().SetPosition(playerPosition->transform().position());
    partner->SetActive(true);
  }
  if (hud) hud->ToSetShootingUI(true);
  ShootingControllerOnThings.Invoke();
}

void ControlSwitcher::OutFromCar() {
  if (!isCarControllerOn) return;
  isCarControllerOn = false;
  TurnShootingControllerOn(CarPart("PlayerExitPoint"));
  if (eng::SceneObject* c = car.get()) {
    c->SendMessage("SetEngineRunning", false);
    c->SendMessage("SetCarControl", false);
  }
}

SORTIE_REGISTER(ControlSwitcher, SORTIE_FIELD(CarControllerThings), SORTIE_FIELD(ShootingControllerOnThings),
                SORTIE_FIELD(ShootingControllerOffThings), SORTIE_FIELD(PlayerHolder), SORTIE_FIELD(PartnerObj),
                SORTIE_FIELD(isCarControllerOn), SORTIE_FIELD(car), SORTIE_OP(TurnCarControllerOn),
                SORTIE_OP(TurnShootingControllerOff), SORTIE_OP(TurnShootingControllerOn), SORTIE_OP(OutFromCar))
