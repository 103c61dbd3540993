#pragma once
// Swaps the on-foot player for the drivable car and back: one per scene that
// has a car, reached as the static `instance`.
//
// The car is `CarScriptThings::instance` (the car whose trigger the player
// walked into): its vehicle controller gets the engine and the controls, its
// `CharacterCar` and `CharacterPCar` models show while driving, and the
// player gets out at its `PlayerExitPoint`. While driving, the car carries
// the player's tag, so the enemies fight the car (and hit it through its
// `HitBoxx` parts) instead of the player left inside.
//
// The virtual button "Vehicle" (E or F, the pad's d-pad up) gets in while the
// HUD's car button shows and out while driving; the buttons on screen do the
// same through `CarDoorButton`.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/world_static.h"
#include "platform/ui/event.h"

class CarScriptThings;

class ControlSwitcher : public eng::Component {
  SORTIE_COMPONENT(ControlSwitcher, eng::Component)
 public:
  static inline eng::SingleInstance<ControlSwitcher> instance;

  std::vector<eng::Ref<eng::SceneObject>> CarControllerThings;  // active only while driving
  eng::Event ShootingControllerOnThings;
  eng::Event ShootingControllerOffThings;
  eng::Ref<eng::SceneObject> PlayerHolder;  // the on-foot player's parent
  eng::Ref<eng::SceneObject> PartnerObj;    // the companion walking with the player
  bool isCarControllerOn = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void TurnCarControllerOn(bool Val);
  void TurnShootingControllerOff();
  void TurnShootingControllerOn(eng::SceneObject* playerPosition);
  // Gets out of the car at its exit point (only while driving).
  void OutFromCar();

  // What the car buttons and the "Vehicle" button do: out while driving,
  // else in when the HUD offers the car (its button shows) and it is whole.
  void GetInOrOut();
  // The HUD's car button is showing.
  static bool CarOffered();

 private:
  eng::SceneObject* Player() const;
  std::string carOwnTag_;  // the car's tag before it took the player's
  bool carTagged_ = false;
  std::uint64_t switchedFrame_ = ~std::uint64_t{0};  // one switch a frame, whoever asks
};
