#pragma once
// The car a player can get into: its health, the parts shots reach it
// through (`HitBoxx`), its smoke and its wreck, and the trigger around it
// that offers the HUD's car button.
//
// The scene's car: a rigid body with the vehicle controller on its root
// object, this component beside them, the `HitBoxx` parts below (each with
// its collider), a trigger collider below (the entry zone) and the models
// and points the fields name. The one car the player is at or in is the
// static `instance`; the first car of a scene takes the place as it wakes,
// and a car whose trigger the player walks into takes it over.
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

class CarScriptThings : public eng::Component {
  SORTIE_COMPONENT(CarScriptThings, eng::Component)
 public:
  static inline eng::SingleInstance<CarScriptThings> instance;

  eng::Ref<eng::SceneObject> PlayerExitPoint;  // where the player gets out
  eng::Ref<eng::SceneObject> CharacterCar;     // the driver model, shown while driving
  eng::Ref<eng::SceneObject> CharacterPCar;    // the passenger model
  float Health = 100;
  eng::Ref<eng::SceneObject> destroyedVehicle;  // the wreck, shown in the car's place
  eng::Ref<eng::SceneObject> Smoke;             // shown once health is down to 50
  bool Destroyed = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  // From the `HitBoxx` parts (already scaled by their multiplier). Not a
  // receiver of the named message "Damage": a shot sends it up from the part
  // it hit, through the part's `HitBoxx` and on to this object, and the car
  // answering it as well would take every hit twice.
  void Damage(float amount);
  void OnCarDestroyed();
  // `PlayerExitPoint`, moved to the car's other side first when something
  // stands where the player would get out (a wall the car was parked
  // against) and that side is clear.
  eng::SceneObject* ClearExitPoint();

 private:
  static bool Driving();
  bool recorded_ = false;
};
