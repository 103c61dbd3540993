#pragma once
// The player's controls in flight, on the player's aircraft.
//
// PlayerController turns input into its flight system's steering, throttle
// and fire. Touch: the screen is split into zones (pixels, origin bottom
// left): a touch that begins in a zone belongs to it until it lifts.
// Steering = (0, 0, width, height - 100) reads the drag from where the
// finger went down; fire = (width / 2, 0, width, height) fires while held;
// switch = (0, height - 100, width, 100) changes weapon on the press;
// throttle = (0, 0, width, 50) speeds up with a slide to the right. With
// Acceleration the device tilt steers instead of the drag. The same virtual
// controls serve the keyboard and the gamepad: "Horizontal" rolls (and
// yaws a little), "Vertical" pitches (pushed forward: nose down), "Mouse X"
// yaws and "Mouse Y" pitches, "Fire1" fires, "Run1" or "Aim" speed up,
// "Inventory" changes weapon and "Crouch" changes the view.
//
// PlayerManager hands the cockpit cameras of the aircraft's overlay to the
// chase camera, so a view change reaches them.
#include "platform/engine/component.h"
#include "platform/ui/rect.h"

class FlightSystem;

class PlayerController : public eng::Component {
  SORTIE_COMPONENT(PlayerController, eng::Component)
 public:
  eng::Ref<FlightSystem> flight;
  bool Active = true;
  bool Acceleration = false;  // tilt steering
  float AccelerationSensitivity = 5;
  bool SimpleControl = false;
  bool ShowHowto = false;     // the debug buttons
  float DragRange = 120;      // pixels of drag for a full deflection
  float MouseSensitivity = 0.05f;

  // One touch zone: the finger that began in it and its drag.
  struct Zone {
    eng::Rect rect;
    int finger = -1;
    eng::Vec2 start{0, 0}, now{0, 0};
    bool pressed = false;  // went down this frame
    bool held() const { return finger >= 0; }
  };

  void Start() override;
  void Update() override;
  void OnDisable() override;

  const Zone& steering() const { return steer_; }
  const Zone& fireZone() const { return fire_; }
  const Zone& switchZone() const { return switch_; }
  const Zone& throttle() const { return throttle_; }
  bool directVelocity() const { return directVelocity_; }

 private:
  void LayOutZones();
  void Feed(Zone& z);
  void DebugButtons();
  Zone steer_, fire_, switch_, throttle_;
  eng::Vec2 laidOutFor_{0, 0};
  bool directVelocity_ = true;
  bool footControlsHidden_ = false;
  bool footMovement_ = true, footShooting_ = true;
};

class PlayerManager : public eng::Component {
  SORTIE_COMPONENT(PlayerManager, eng::Component)
 public:
  void Start() override;
};
