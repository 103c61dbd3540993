#pragma once
// Swaps the on-foot player for the drivable car and back: one per scene that
// has a car, reached as the static `instance`.
//
// The car is the scene object in `car` (set by the car's entry trigger, or in
// the scene). Its children "CharacterCar" (the driver model), "CharacterPCar"
// (the passenger model) and "PlayerExitPoint" (where the player gets out) are
// used when present; the car's own components hear the named messages
// "SetEngineRunning" (bool) and "SetCarControl" (bool).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/world_static.h"
#include "platform/ui/event.h"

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
  eng::Ref<eng::SceneObject> car;

  void Awake() override;
  void OnDestroy() override;

  void TurnCarControllerOn(bool Val);
  void TurnShootingControllerOff();
  void TurnShootingControllerOn(eng::SceneObject* playerPosition);
  // Gets out of the car at its exit point (only while driving).
  void OutFromCar();

 private:
  eng::SceneObject* CarPart(const char* name) const;
  eng::SceneObject* Player() const;
};
