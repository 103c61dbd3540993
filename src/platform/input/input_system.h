#pragma once
// The world's input: virtual buttons and axes of the touch-controls layer,
// keyboard keys, mouse and touches, fed by sources (devices, scripts, the
// on-screen controls) and latched once at the start of every frame, so all of
// a frame's code sees the same state. Reached as world.Sys<InputSystem>() or
// through the Input facade.
//
// Button and axis names are defined up front (the touch-controls layer's set
// by default); reading or writing an unknown name logs a warning once and reads
// as released / zero. Keys need no definition.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/world.h"
#include "platform/input/edge_latch.h"
#include "platform/input/input_frame.h"
#include "platform/input/input_write.h"
#include "platform/input/touch.h"

namespace eng {

class ScriptedInput;

// Optional easing of an axis read by GetAxis (GetAxisRaw is never eased): the
// value moves toward the raw one at `sensitivity` units per real second, and
// with `snap`, jumps to zero first when the raw value changes sign.
struct AxisSettings {
  float sensitivity = 0;  // 0: no easing
  bool snap = true;
};

class InputSystem : public WorldSystem {
 public:
  explicit InputSystem(World& world);
  ~InputSystem() override;
  // After the UI system's frame start; before everything else.
  int order() const override { return -100; }
  void OnFrameStart() override;

  // ---- Sources (polled in the order added)
  template <typename S, typename... A>
  S& AddSource(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S* raw = s.get();
    owned_.push_back(std::move(s));
    AddSource(*raw);
    return *raw;
  }
  void AddSource(InputSource& source);  // not owned: remove it before it goes
  void RemoveSource(InputSource& source);
  // The scripted source of tests and the autoplay bot (added on first use).
  ScriptedInput& scripted();
  // A writer for code that feeds input at any time, not from a poll (the
  // on-screen controls): what it writes shows at the next latch.
  InputFrame controls();

  // ---- Names
  void DefineButton(std::string_view name);
  void DefineAxis(std::string_view name, AxisSettings settings = {});
  bool HasButton(std::string_view name) const { return buttons_.count(name) != 0; }
  bool HasAxis(std::string_view name) const { return axes_.count(name) != 0; }

  // ---- This frame's state
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  bool anyKey() const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mouse_; }
  Vec2 mouseScrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }

  // Everything held is released and every axis source reset (the window lost
  // focus, a scene wants a clean start); shows from the next frame.
  void ReleaseAll();

  // Touches and mouse button 0 are passed to the UI as pointers (default on).
  bool pointersToUI = true;

  // ---- Record and replay
  // Every write the polled sources make (and every release they ask for)
  // goes to `recorder` as well, in order; null stops. What the on-screen
  // controls write is not recorded: it follows from the pointer events.
  void SetRecorder(std::function<void(const InputWrite&)> recorder) { recorder_ = std::move(recorder); }
  // From now on no source is polled: each frame start applies the writes
  // handed to QueueReplay for that frame instead, as the sources made them.
  void StartReplay() { replaying_ = true; }
  bool replaying() const { return replaying_; }
  void QueueReplay(std::vector<InputWrite> writes) { replayQueue_ = std::move(writes); }

 private:
  friend class InputFrame;
  struct Axis {
    AxisSettings settings;
    std::vector<float> values;  // by source
    float pendingDelta = 0;
    float raw = 0;
    float eased = 0;
  };
  struct TouchTrack {
    int id;
    Vec2 pos, latchedPos;
    bool beganPending = true;
    bool endedPending = false;
    bool canceled = false;
    bool reportedEnd = false;
  };
  struct PointerEvent {
    enum Kind { Down, Move, Up, Cancel } kind;
    int id;
    Vec2 pos;
  };
  // Called by InputFrame.
  void WriteButton(int source, std::string_view name, bool held);
  void WriteAxis(int source, std::string_view name, float value);
  void WriteAxisDelta(std::string_view name, float delta);
  void WriteKey(int source, std::string_view name, bool held);
  void WriteMousePosition(Vec2 p);
  void WriteMouseButton(int source, int button, bool held);
  void WriteScroll(Vec2 d) {
    if (recording()) recorder_(InputWrite::Make(InputWrite::Scroll, 0, {}, 0, d, false));
    pendingScroll_ += d;
  }
  void WriteTouch(PointerEvent::Kind kind, int id, Vec2 p);

  int SourceIndex(const InputSource& s) const;
  void ForgetSource(int id);  // releases everything source `id` holds
  const EdgeLatch* FindButton(std::string_view name) const;
  const Axis* FindAxis(std::string_view name) const;
  void WarnUnknown(const char* what, std::string_view name) const;
  void Latch();
  void LatchTouches();
  void ForwardPointers();
  void Apply(const InputWrite& w);
  // Only writes made while sources are polled: the rest follow from them.
  bool recording() const { return polling_ && recorder_; }

  World& world_;
  std::vector<std::unique_ptr<InputSource>> owned_;
  // Source ids: 0 the controls() writer, then 1 + the index here (never reused;
  // a removed source leaves a null).
  std::vector<InputSource*> sources_;
  ScriptedInput* scripted_ = nullptr;
  std::unordered_map<std::string, EdgeLatch, StringHash, std::equal_to<>> buttons_;
  std::unordered_map<std::string, Axis, StringHash, std::equal_to<>> axes_;
  std::unordered_map<std::string, EdgeLatch, StringHash, std::equal_to<>> keys_;
  EdgeLatch mouseButtons_[3];
  Vec2 rawMouse_{0, 0}, mouse_{0, 0};
  Vec2 pendingScroll_{0, 0}, scroll_{0, 0};
  std::vector<TouchTrack> tracks_;
  std::vector<Touch> touches_;
  std::vector<PointerEvent> pointerEvents_;
  mutable std::set<std::string, std::less<>> warned_;
  std::function<void(const InputWrite&)> recorder_;
  bool polling_ = false;  // inside a source's poll (or a replayed frame's writes)
  bool replaying_ = false;
  std::vector<InputWrite> replayQueue_;
};

}  // namespace eng
