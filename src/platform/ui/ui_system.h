#pragma once
// The world's UI service: screen size, pointer dispatch to widgets, keyboard
// focus and text entry, the immediate-mode overlay, and the late visual sync
// of widgets. Reached as world.Sys<UISystem>().
//
// Pointer events are queued and handled at the start of the next frame (or at
// once by ProcessPointerQueue). Each pointer (-1 the mouse, 0.. touches) is
// tracked on its own, so several fingers can hold different widgets. A press
// goes to the topmost raycast-target graphic under it (skipping inactive
// objects, disabled graphics and canvas groups that let pointers through) and
// from there to the nearest widget at or above it that takes presses; the
// click comes when the same pointer is released over that same widget, unless
// a drag took over in between.
#include <string_view>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_behaviour.h"

namespace eng {

class Canvas;
class InputField;
class UIBehaviour;

class UISystem : public WorldSystem {
 public:
  explicit UISystem(World& world);
  ~UISystem() override;
  // Before the input system (which feeds touches in and then latches input).
  int order() const override { return -110; }
  void OnFrameStart() override;
  void OnLateUpdate() override;

  World& world() const { return world_; }

  // ---- Screen (pixels); 1280x720 until the window says otherwise.
  Vec2 screenSize() const { return screen_; }
  void SetScreenSize(Vec2 size);

  // ---- Pointers (screen pixels, origin bottom-left)
  void PointerDown(int id, Vec2 pos);
  void PointerMove(int id, Vec2 pos);
  void PointerUp(int id, Vec2 pos);
  void PointerCancel(int id);  // lost without a release: no click
  void ProcessPointerQueue();
  float dragThreshold = 10;  // pixels a pointer moves before a drag starts

  // The topmost raycast target under `pos` (nullptr: none, or an overlay box covers it).
  SceneObject* Raycast(Vec2 pos) const;
  // Whether a pointer at `pos` would land on the UI rather than the game view.
  bool IsOverUI(Vec2 pos) const;
  // Whether pointer `id` went down on the UI and is still held.
  bool IsPointerHeldOnUI(int id) const;
  // The widget that took the most recent click (nullptr once it is gone), the
  // InstanceId of its object (kept after it is gone), and how many clicks
  // widgets have taken so far.
  UIBehaviour* lastClicked() const { return static_cast<UIBehaviour*>(lastClicked_.get()); }
  std::uint64_t lastClickedObjectId() const { return lastClickedObject_; }
  std::uint64_t clickCount() const { return clicks_; }

  // ---- Keyboard focus and text entry
  InputField* focusedField() const;
  // True while a field is focused: the window layer shows the on-screen keyboard.
  bool wantsTextInput() const { return focusedField() != nullptr; }
  void Focus(InputField* field);  // nullptr: none; ends the previous edit
  void TypeText(std::string_view utf8);
  void Backspace();
  void Submit();
  void CancelEdit();

  // ---- Overlay
  OverlayLayer& overlay() { return overlay_; }
  const OverlayLayer& overlay() const { return overlay_; }

  // ---- Registration (widgets call these when enabled and disabled)
  void Register(Canvas& c);
  void Unregister(Canvas& c);
  void Register(UIBehaviour& b);
  void Unregister(UIBehaviour& b);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // Runs every enabled widget's SyncVisuals (done every frame after LateUpdate).
  void SyncVisuals();

 private:
  struct QueuedEvent {
    enum Kind { Down, Move, Up, Cancel } kind;
    int id;
    Vec2 pos;
  };
  struct PointerState {
    int id = -1;
    Vec2 pos{0, 0}, pressPos{0, 0};
    Ref<Component> press;  // UIBehaviour
    Ref<Component> drag;   // UIBehaviour
    bool dragging = false;
    bool eligibleForClick = false;
    bool onUI = false;
  };
  PointerState* Find(int id);
  void HandleDown(int id, Vec2 pos);
  void HandleMove(int id, Vec2 pos);
  void HandleUp(int id, Vec2 pos, bool cancelled);
  PointerEvent MakeEvent(const PointerState& s, Vec2 delta) const;

  World& world_;
  Vec2 screen_{1280, 720};
  std::vector<QueuedEvent> queue_;
  std::vector<PointerState> pointers_;
  Ref<Component> lastClicked_;
  std::uint64_t lastClickedObject_ = 0;
  std::uint64_t clicks_ = 0;
  Ref<Component> focused_;
  std::vector<Canvas*> canvases_;
  std::vector<Ref<Component>> behaviours_;
  OverlayLayer overlay_;
  bool processing_ = false;
};

// Facade over the current world's screen size.
struct Screen {
  static int width();
  static int height();
  static Vec2 size();
  static void SetSize(int width, int height);
};

}  // namespace eng
