#pragma once
// The car of a story mission: the rig that holds the car, its driving
// camera and driving controls, and the point near the fight the drive is
// for. The rig is placed in every episode area; as the area wakes, the rig
// stays only where the mission table gives the mission a car
// (`sequences::ForMission(...).car`) and switches itself off elsewhere.
//
// What the car is for: the player starts at the south edge of the area, the
// car parked beside the start; driving it to `driveTarget`, on the enemies'
// flank, is the quick way into the fight, and the enemies shoot at the car
// on the way. The mission is still won by its kills; the car is the
// opening of it, and the player may stay on foot.
#include <vector>

#include "platform/engine/component.h"

class CarScriptThings;

// On the rig's root.
class CarMission : public eng::Component {
  SORTIE_COMPONENT(CarMission, eng::Component)
 public:
  eng::Ref<CarScriptThings> car;
  eng::Ref<eng::SceneObject> driveTarget;  // where the drive to the fight ends

  // Metres the car has moved with the player at the wheel.
  float drivenDistance = 0;

  void Awake() override;
  void Update() override;

  // Whether the running mission has a car, by the holder's choice.
  static bool MissionHasCar();

 private:
  eng::Vec3 last_{0, 0, 0};
  bool wasDriving_ = false;
};

// On the HUD's car button and on the driving panel's exit button: a press
// gets in (while the car is offered) or out (while driving).
class CarDoorButton : public eng::Component {
  SORTIE_COMPONENT(CarDoorButton, eng::Component)
 public:
  void Press();
};

// On the driving panel (one of the switcher's `CarControllerThings`): while
// it shows, the touch layer's shooting buttons give way to the pedals, and a
// recorded run takes a picture of the drive.
class CarDriveHud : public eng::Component {
  SORTIE_COMPONENT(CarDriveHud, eng::Component)
 public:
  // The on-screen pedals: shown only where the touch layer is (a keyboard
  // or a pad has its own).
  std::vector<eng::Ref<eng::SceneObject>> touchOnly;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool hidShooting_ = false;
};
