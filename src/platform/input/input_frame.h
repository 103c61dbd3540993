#pragma once
// What an input source writes: the changes it has seen since its last poll.
// Buttons and keys are levels (held or not); call SetButton again only when it
// changes, but repeating is harmless. Positions are screen pixels with the
// origin at the bottom-left (flip a window's y-down coordinates on entry).
//
// Touches and mouse button 0 also drive the UI (as pointers 0.. and -1); the
// input system passes them on at the start of the frame, before it latches, so
// an on-screen control pressed by a touch shows in the same frame.
#include <cstdint>
#include <string_view>

#include "platform/engine/math.h"

namespace eng {

class InputSystem;

class InputFrame {
 public:
  // Virtual buttons and axes (platform/input/control_names.h).
  void SetButton(std::string_view name, bool held);
  void SetAxis(std::string_view name, float value);       // kept until changed (sticks, tilt)
  void AddAxisDelta(std::string_view name, float delta);  // summed over one frame (mouse, look drags)

  // Keyboard keys by lower-case name: "space", "w", "escape", "left shift".
  void SetKey(std::string_view name, bool held);

  // Mouse: buttons 0 left, 1 right, 2 middle.
  void SetMousePosition(Vec2 p);
  void SetMouseButton(int button, bool held);
  void AddScroll(Vec2 delta);

  // Touches by finger id (0 and up).
  void TouchDown(int id, Vec2 p);
  void TouchMove(int id, Vec2 p);
  void TouchUp(int id, Vec2 p);
  void TouchCancel(int id);

  // The frame being prepared: real seconds since start, frame number.
  double realTime() const;
  std::uint64_t frame() const;
  int source() const { return source_; }

 private:
  friend class InputSystem;
  InputFrame(InputSystem& s, int source) : sys_(&s), source_(source) {}
  InputSystem* sys_;
  int source_;
};

// A device or script that feeds the input system.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Called at the start of every frame.
  virtual void Poll(InputFrame& frame) = 0;
};

}  // namespace eng
