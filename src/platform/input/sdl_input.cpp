/*
 * Turns SDL events into the game's buttons, axes, keys, pointer and touches. Handle translates
 * events as they arrive and queues the changes; Poll, once per frame start, writes them out in
 * arrival order. Movement and stick look are not queued: Handle only updates the state of the move
 * keys and sticks, and Poll derives the axes from it. Text and editing keys bypass the queue and
 * go straight to the UI while a field wants them.
 */
#include "platform/input/sdl_input.h"

#include "platform/render/sdl_library.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/control_names.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"

namespace eng {

namespace {
// Indices into held_. Mouse buttons are counted under kKeyboard too, so keyboard and mouse act as
// one device against the controller.
constexpr int kKeyboard = 0, kController = 1;

// The lower-case SDL name, such as "left shift" or "space". The cast to unsigned char is needed
// because tolower is undefined for negative values.
std::string KeyName(SDL_Keycode k) {
  std::string n = SDL_GetKeyName(k);
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n;
}

// The virtual button a key stands for, or "".
std::string_view KeyButton(SDL_Keycode k) {
  switch (k) {
    case SDLK_r: return controls::kReload;
    case SDLK_g: return controls::kThrowGrenade;
    case SDLK_h: return controls::kMelee;
    case SDLK_SPACE: return controls::kJump;
    case SDLK_c: return controls::kCrouch;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return controls::kRun1;
    case SDLK_TAB: return controls::kInventory;
    case SDLK_ESCAPE: return controls::kPause;
    case SDLK_e:
    case SDLK_f: return controls::kVehicle;
    default: return {};
  }
}

// An empty result means the button has no virtual counterpart, and the caller drops it.
std::string_view ControllerButtonName(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return controls::kJump;
    case SDL_CONTROLLER_BUTTON_B: return controls::kCrouch;
    case SDL_CONTROLLER_BUTTON_X: return controls::kReload;
    case SDL_CONTROLLER_BUTTON_Y: return controls::kInventory;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return controls::kThrowGrenade;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return controls::kMelee;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return controls::kRun1;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return controls::kRun2;
    case SDL_CONTROLLER_BUTTON_START: return controls::kPause;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return controls::kVehicle;
    default: return {};
  }
}

// The range is uneven: -32768 / 32767 falls just below -1, hence the clamp.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

Vec2 DeadZone(Vec2 v, float dz) {
  const float len = glm::length(v);
  if (len <= dz) return Vec2(0);
  return v / len * std::min(1.0f, (len - dz) / (1 - dz));
}
}  // namespace

SdlInput::SdlInput(World& world) : world_(world) {
  // Made with a window, so SDL is open already; only a test gets here first.
  if (std::string why; !sdl::Load(&why)) throw std::runtime_error("input: " + why);
  // A failure here costs only the controllers; keyboard, mouse and touch go on working.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log::Warn("input: game controllers unavailable: ", SDL_GetError());
  // Desktop SDL starts with text input on; it follows the focused field instead.
  SDL_StopTextInput();
}

// Controllers are closed before their subsystem quits, and the mouse and text modes are undone
// only if this object has them on.
SdlInput::~SdlInput() {
  for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
  if (mouseLook_) SDL_SetRelativeMouseMode(SDL_FALSE);
  if (textInput_) SDL_StopTextInput();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::SetScreenMapping(Vec2 windowPoints, Vec2 drawablePixels) {
  // At least 1 in each direction, because ToScreen divides by the window size.
  window_ = glm::max(windowPoints, Vec2(1));
  drawable_ = glm::max(drawablePixels, Vec2(1));
}

// From window points with y down to drawable pixels with y up. With an 800x600 window and a
// 1600x1200 drawable, (100, 50) becomes (200, 1100).
Vec2 SdlInput::ToScreen(float x, float y) const {
  const Vec2 k = drawable_ / window_;
  return {x * k.x, drawable_.y - y * k.y};
}

void SdlInput::SetMouseLook(bool on) {
  if (on == mouseLook_) return;
  if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0 && on) {
    log::Warn("input: no relative mouse mode here: ", SDL_GetError());
  }
  // Kept even when SDL refuses, so repeating the same call returns early and does not warn again.
  mouseLook_ = on;
}

// Gives each finger a small index that stays the same while it is down. A slot of -1 is free and
// is reused before the list grows: with fingers in slots 0 and 1, lifting the first lets the next
// one take slot 0. Without `create`, an unknown finger gives -1.
int SdlInput::FingerSlot(std::int64_t finger, bool create) {
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == finger) return static_cast<int>(i);
  if (!create) return -1;
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == -1) {
      fingers_[i] = finger;
      return static_cast<int>(i);
    }
  fingers_.push_back(finger);
  return static_cast<int>(fingers_.size() - 1);
}

void SdlInput::KeyEvent(const SDL_Event& e, bool down) {
  const SDL_Keycode k = e.key.keysym.sym;
  UISystem* ui = world_.FindSys<UISystem>();
  const bool typing = ui && ui->wantsTextInput();
  // Only presses are kept from the game. Releases pass on, so a key already held when the field
  // took focus still goes up.
  if (typing && down) {
    // Editing keys go to the focused field, not to the game.
    if (k == SDLK_BACKSPACE) ui->Backspace();
    else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) ui->Submit();
    else if (k == SDLK_ESCAPE) ui->CancelEdit();
    return;
  }
  // Checked after the typing branch, so a held Backspace keeps deleting while the game sees one
  // press.
  if (e.key.repeat) return;
  Queue({Pending::Key, KeyName(k), down});
  // Order: up, down, left, right. These are levels, which Poll turns into the movement axes.
  switch (k) {
    case SDLK_w:
    case SDLK_UP: moveKeys_[0] = down; break;
    case SDLK_s:
    case SDLK_DOWN: moveKeys_[1] = down; break;
    case SDLK_a:
    case SDLK_LEFT: moveKeys_[2] = down; break;
    case SDLK_d:
    case SDLK_RIGHT: moveKeys_[3] = down; break;
    default: break;
  }
  if (k == SDLK_ESCAPE && down) SetMouseLook(false);
  const std::string_view b = KeyButton(k);
  if (!b.empty()) SetHeld(std::string(b), kKeyboard, down);
}

// A button is held while either device holds it. If Space and the controller's A both hold jump,
// letting go of Space queues `true` again, and only releasing A as well queues `false`.
void SdlInput::SetHeld(const std::string& button, int device, bool held) {
  held_[device][button] = held;
  const bool any = held_[0][button] || held_[1][button];
  Queue({Pending::Button, button, any});
}

void SdlInput::ControllerButton(int button, bool down) {
  const std::string_view b = ControllerButtonName(button);
  if (!b.empty()) SetHeld(std::string(b), kController, down);
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: KeyEvent(e, e.type == SDL_KEYDOWN); break;
    case SDL_TEXTINPUT:
      if (UISystem* ui = world_.FindSys<UISystem>(); ui && ui->wantsTextInput()) ui->TypeText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a touch; handled as one
      // In mouse look the pointer stays where it was and only the relative motion counts.
      if (!mouseLook_) Queue({Pending::MouseMove, {}, false, 0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      // SDL's y grows downward, so yrel is negated to make upward motion positive.
      Queue({Pending::Look, {}, false, 0,
             Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)) * mouseSensitivity});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports touches as a mouse; without this check a finger would press Fire1 as
      // well.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (b < 0) break;
      // The position goes ahead of the button, so the press lands where the click was made.
      if (!mouseLook_) Queue({Pending::MouseMove, {}, false, 0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      Queue({Pending::MouseButton, {}, down, b});
      if (b == 0) SetHeld(std::string(controls::kFire1), kKeyboard, down);
      if (b == 1) SetHeld(std::string(controls::kAim), kKeyboard, down);
      break;
    }
    case SDL_MOUSEWHEEL:
      Queue({Pending::Wheel, {}, false, 0, Vec2(e.wheel.preciseX, e.wheel.preciseY)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse pretending
      // Only a finger going down may claim a slot; motion or lifting of an unknown finger is
      // dropped below.
      const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      // Finger positions are 0..1 over the window.
      const Vec2 p(e.tfinger.x * drawable_.x, (1 - e.tfinger.y) * drawable_.y);
      const auto kind = e.type == SDL_FINGERDOWN ? Pending::TouchDown : e.type == SDL_FINGERUP ? Pending::TouchUp : Pending::TouchMove;
      Queue({kind, {}, false, slot, p});
      // Freed once the lift is queued; the queued entry carries its own copy of the slot number.
      if (e.type == SDL_FINGERUP) fingers_[static_cast<std::size_t>(slot)] = -1;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index here but an instance id in the removal event, so removal has to
      // compare joystick instance ids. SDL also sends this event for controllers already connected
      // at startup.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        controllers_.push_back(c);
        log::Info("input: controller '", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?", "' connected");
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        auto* c = static_cast<SDL_GameController*>(*it);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
          SDL_GameControllerClose(c);
          controllers_.erase(it);
          break;
        }
      }
      // Sticks, triggers and held buttons are shared by all controllers, so they are reset only
      // when the last one is gone.
      if (controllers_.empty()) {
        leftStick_ = rightStick_ = Vec2(0);
        leftTrigger_ = rightTrigger_ = 0;
        // SetHeld rewrites an entry that already exists in this map and can add one only to the
        // keyboard's, so the iteration stays valid.
        for (auto& [name, held] : held_[kController])
          if (held) SetHeld(name, kController, false);
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = AxisValue(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: leftStick_.x = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: leftStick_.y = -v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: rightStick_.x = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: rightStick_.y = -v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          // The trigger acts as a button past 0.5, and only a crossing is queued: 0.4 to 0.6
          // presses, 0.6 to 0.9 does nothing. The old value must be compared before it is
          // overwritten.
          if ((v > 0.5f) != (leftTrigger_ > 0.5f)) SetHeld(std::string(controls::kAim), kController, v > 0.5f);
          leftTrigger_ = v;
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          if ((v > 0.5f) != (rightTrigger_ > 0.5f)) SetHeld(std::string(controls::kFire1), kController, v > 0.5f);
          rightTrigger_ = v;
          break;
        default: break;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: ControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while unfocused never arrive: let go of everything now.
        Queue({Pending::Release, {}, false, 0, Vec2(0)});
        // The queued release does not touch this class's own state. Left set, moveKeys_ would make
        // Poll write the movement again on every frame.
        for (auto& h : held_) h.clear();
        std::fill(std::begin(moveKeys_), std::end(moveKeys_), false);
        SetMouseLook(false);
      }
      break;
    default: break;
  }
}

void SdlInput::Poll(InputFrame& f) {
  const double now = f.realTime();
  // A negative lastPoll_ means there was no poll yet, so the first one has no elapsed time.
  const float dt = lastPoll_ < 0 ? 0.0f : static_cast<float>(now - lastPoll_);
  lastPoll_ = now;
  for (const Pending& p : pending_) {
    switch (p.kind) {
      case Pending::Key: f.SetKey(p.name, p.held); break;
      case Pending::MouseButton: f.SetMouseButton(p.index, p.held); break;
      case Pending::MouseMove: f.SetMousePosition(p.v); break;
      case Pending::Wheel: f.AddScroll(p.v); break;
      case Pending::Look:
        f.AddAxisDelta(controls::kMouseX, p.v.x);
        f.AddAxisDelta(controls::kMouseY, p.v.y);
        break;
      case Pending::TouchDown: f.TouchDown(p.index, p.v); break;
      case Pending::TouchMove: f.TouchMove(p.index, p.v); break;
      case Pending::TouchUp: f.TouchUp(p.index, p.v); break;
      case Pending::Button: f.SetButton(p.name, p.held); break;
      // Queued like the rest, so it lets go of what came before it and leaves later presses alone.
      case Pending::Release: world_.Sys<InputSystem>().ReleaseAll(); break;
    }
  }
  pending_.clear();
  // Movement: keys and the left stick, whichever pushes harder on each axis.
  const Vec2 keys(static_cast<float>(moveKeys_[3]) - static_cast<float>(moveKeys_[2]),
                  static_cast<float>(moveKeys_[0]) - static_cast<float>(moveKeys_[1]));
  const Vec2 stick = DeadZone(leftStick_, stickDeadZone);
  // Written on every poll, zero included, which is how movement stops. Opposite keys cancel to 0,
  // leaving the stick in charge; on a tie the keys win.
  f.SetAxis(controls::kHorizontal, std::abs(keys.x) >= std::abs(stick.x) ? keys.x : stick.x);
  f.SetAxis(controls::kVertical, std::abs(keys.y) >= std::abs(stick.y) ? keys.y : stick.y);
  const Vec2 look = DeadZone(rightStick_, stickDeadZone);
  if (look != Vec2(0)) {
    // The stick gives a turning speed, so it is scaled by time, unlike the mouse's distances: 0.5
    // at speed 10 over 0.02 s adds 0.1.
    f.AddAxisDelta(controls::kMouseX, look.x * stickLookSpeed * dt);
    f.AddAxisDelta(controls::kMouseY, look.y * stickLookSpeed * dt);
  }
  // The on-screen keyboard (or the desktop's text input) while a field wants it.
  const UISystem* ui = world_.FindSys<UISystem>();
  const bool want = ui && ui->wantsTextInput();
  // SDL is called only when the wish changes, not on every frame.
  if (want != textInput_) {
    textInput_ = want;
    if (want) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
}

}  // namespace eng
