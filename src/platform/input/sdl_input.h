#pragma once
// The SDL device mapping: keyboard, mouse, game controllers and touch screen
// into the world's input system, and typed text into the focused UI field.
// The window layer hands it every SDL event (Handle); it turns them into
// input at the next frame start (Poll), in the order they came.
//
// Keyboard and mouse: W/S and A/D (or the arrows) drive "Vertical" and
// "Horizontal"; mouse motion drives "Mouse X"/"Mouse Y"; left button "Fire1",
// right button "Aim", R "Reload", G "ThrowGrenade", H "Melee", Space "Jump",
// C "Crouch", Shift "Run1", Tab "Inventory", Escape "Pause" (and ends mouse
// look). Controllers: left stick moves, right stick looks, right/left trigger
// Fire1/Aim, A Jump, B Crouch, X Reload, Y Inventory, right/left shoulder
// ThrowGrenade/Melee, left stick press Run1, right stick press Run2, Start
// Pause. Touches become touches (and so UI pointers).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/input/input_frame.h"

union SDL_Event;

namespace eng {

class World;

class SdlInput : public InputSource {
 public:
  explicit SdlInput(World& world);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Window points (the unit of SDL's mouse positions, y down) and drawable
  // pixels (the screen's, y up): positions are mapped from one to the other.
  void SetScreenMapping(Vec2 windowPoints, Vec2 drawablePixels);
  void Handle(const SDL_Event& e);
  void Poll(InputFrame& frame) override;

  // Mouse look: the cursor is hidden and held, and motion only turns the
  // view. Escape ends it; the app starts it (on a click in play, say).
  void SetMouseLook(bool on);
  bool mouseLook() const { return mouseLook_; }

  float mouseSensitivity = 0.1f;  // look axis units per pixel of mouse motion
  float stickLookSpeed = 12;      // look axis units per second at full right-stick tilt
  float stickDeadZone = 0.2f;
  int controllerCount() const { return static_cast<int>(controllers_.size()); }

  // Screen pixels (origin bottom-left) of a window point.
  Vec2 ToScreen(float x, float y) const;

 private:
  struct Pending {
    enum Kind { Key, MouseButton, MouseMove, Wheel, Look, TouchDown, TouchMove, TouchUp, Button, Release } kind;
    std::string name;
    bool held = false;
    int index = 0;
    Vec2 v{0, 0};
  };
  void Queue(Pending p) { pending_.push_back(std::move(p)); }
  void KeyEvent(const SDL_Event& e, bool down);
  void ControllerButton(int button, bool down);
  int FingerSlot(std::int64_t finger, bool create);
  void SetHeld(const std::string& button, int device, bool held);

  World& world_;
  Vec2 window_{1280, 720}, drawable_{1280, 720};
  std::vector<Pending> pending_;
  // Held virtual buttons by device (0 keyboard/mouse, 1 controllers), so one
  // device letting go does not release the other's hold.
  std::unordered_map<std::string, bool> held_[2];
  bool moveKeys_[4] = {false, false, false, false};  // up, down, left, right
  Vec2 leftStick_{0, 0}, rightStick_{0, 0};
  float leftTrigger_ = 0, rightTrigger_ = 0;
  std::vector<void*> controllers_;  // SDL_GameController*
  std::vector<std::int64_t> fingers_;  // slot -> SDL finger id (-1 free)
  bool mouseLook_ = false;
  bool textInput_ = false;
  double lastPoll_ = -1;
};

}  // namespace eng
