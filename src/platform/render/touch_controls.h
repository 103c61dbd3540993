#pragma once
// The phone-style on-screen controls drawn over the game, built from the
// touch widgets: a movement stick ("Horizontal"/"Vertical") at the bottom
// left, buttons Fire1, Aim, Reload, ThrowGrenade, Jump and Crouch at the
// bottom right, and a look area over the right half of the screen that turns
// drags into "Mouse X"/"Mouse Y". The buttons and stick sit on a canvas above
// every other; the look area on one below every other, so HUD widgets keep
// their presses. The canvases live in the don't-destroy scene, so they
// survive scene loads.
//
// On by default on touch devices (the renderer switches it on when the system
// reports a touch screen); desktop players can switch it on. Headless: it is
// plain UI, so tests drive it through the UI system's pointers.
#include "platform/engine/world.h"

namespace eng {

class TouchControls : public WorldSystem {
 public:
  explicit TouchControls(World& world) : world_(world) {}

  // Applied at the start of each frame.
  bool visible = false;
  bool showMovement = true;  // stick, Jump, Crouch
  bool showShooting = true;  // Fire1, Aim, Reload, ThrowGrenade
  float lookSensitivity = 0.1f;  // look axis units per canvas unit dragged
  float opacity = 0.7f;

  // Builds the controls now (they are otherwise built when first shown) and
  // applies the switches.
  void Apply();
  // The root objects (null until built).
  SceneObject* controlsRoot() const { return controls_.get(); }
  SceneObject* lookRoot() const { return look_.get(); }

  void OnFrameStart() override { Apply(); }

 private:
  void Build();
  World& world_;
  Ref<SceneObject> controls_, look_, movement_, shooting_;
  float appliedSensitivity_ = -1, appliedOpacity_ = -1;
};

}  // namespace eng
