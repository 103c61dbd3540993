/*
 * Gathers what the input sources write and turns it into a steady per-frame state for the game to
 * read. Each frame the sources are polled, or recorded writes applied in their place; then pointer
 * events go to the UI, and last the latches, axes and touches are brought up to date. That order
 * matters, because on-screen controls pressed through the UI write back before the latch. Levels
 * are kept per source id, so one source letting go does not release what another holds. Reads
 * return the latched state, which stays put between frames.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/input/control_names.h"
#include "platform/input/scripted_input.h"
#include "platform/services/device_tilt.h"
#include "platform/ui/ui_system.h"

namespace eng {
namespace {
// Id 0 belongs to the on-screen controls; added sources get 1 to 31, one bit each in a latch's
// 32-bit holder mask.
constexpr int kControlsSource = 0;
constexpr int kMaxSources = 32;
}  // namespace

// ---------------------------------------------------------------- InputFrame

void InputFrame::SetButton(std::string_view name, bool held) { sys_->WriteButton(source_, name, held); }
void InputFrame::SetAxis(std::string_view name, float value) { sys_->WriteAxis(source_, name, value); }
// Deltas, like scroll, mouse position and touches, carry no source id: they go into state that the
// sources share.
void InputFrame::AddAxisDelta(std::string_view name, float delta) { sys_->WriteAxisDelta(name, delta); }
void InputFrame::SetKey(std::string_view name, bool held) { sys_->WriteKey(source_, name, held); }
void InputFrame::SetMousePosition(Vec2 p) { sys_->WriteMousePosition(p); }
void InputFrame::SetMouseButton(int button, bool held) { sys_->WriteMouseButton(source_, button, held); }
void InputFrame::AddScroll(Vec2 delta) { sys_->WriteScroll(delta); }
void InputFrame::TouchDown(int id, Vec2 p) { sys_->WriteTouch(InputSystem::PointerEvent::Down, id, p); }
void InputFrame::TouchMove(int id, Vec2 p) { sys_->WriteTouch(InputSystem::PointerEvent::Move, id, p); }
void InputFrame::TouchUp(int id, Vec2 p) { sys_->WriteTouch(InputSystem::PointerEvent::Up, id, p); }
// The position is a filler; WriteTouch puts the finger's last known one in its place.
void InputFrame::TouchCancel(int id) { sys_->WriteTouch(InputSystem::PointerEvent::Cancel, id, {0, 0}); }
double InputFrame::realTime() const { return sys_->world_.time().unscaledTime; }
std::uint64_t InputFrame::frame() const { return sys_->world_.time().frameCount; }

// ---------------------------------------------------------------- setup

namespace {

// The device's tilt as the "TiltX" / "TiltY" axes (gravity units on the
// screen's right and up axes).
class TiltSource : public InputSource {
 public:
  // Tilt is written as a level on every poll, so the newest reading replaces the one before.
  void Poll(InputFrame& f) override {
    const Vec3 a = DeviceTilt::acceleration();
    f.SetAxis(controls::kTiltX, a.x);
    f.SetAxis(controls::kTiltY, a.y);
  }
};

}  // namespace

// Names are defined before any source can write them, since a write to an undefined button or axis
// is only warned about and dropped.
InputSystem::InputSystem(World& world) : world_(world) {
  for (std::string_view b : controls::kButtons) DefineButton(b);
  for (std::string_view a : controls::kAxes) DefineAxis(a);
  AddSource<TiltSource>();
}

InputSystem::~InputSystem() = default;

void InputSystem::AddSource(InputSource& source) {
  if (SourceIndex(source) >= 0) return;
  // An id is the list position plus one. With 30 entries the next source gets id 31; with 31 it is
  // refused. Emptied slots count too.
  if (static_cast<int>(sources_.size()) + 1 >= kMaxSources) {
    log::Error("input: too many sources (", kMaxSources - 1, " at most)");
    return;
  }
  sources_.push_back(&source);
}

void InputSystem::RemoveSource(InputSource& source) {
  const int id = SourceIndex(source);
  if (id < 0) return;
  // Recorded whenever it happens: a replay has no such source to remove.
  if (recorder_) recorder_(InputWrite::Make(InputWrite::SourceGone, id, {}, 0, Vec2(0, 0), false));
  ForgetSource(id);
  // The slot is emptied, not erased, so that the ids of later sources do not shift while latches
  // and axes still hold values under them.
  sources_[static_cast<std::size_t>(id - 1)] = nullptr;
  if (&source == scripted_) scripted_ = nullptr;
  // Comes last because it destroys a source the system owns, and the steps above still need its
  // address.
  std::erase_if(owned_, [&source](const auto& p) { return p.get() == &source; });
}

// Only this source's share is taken back: a button that another source also holds stays down, and
// one it held alone shows as released on a coming latch.
void InputSystem::ForgetSource(int id) {
  for (auto& [n, b] : buttons_) b.Set(id, false);
  for (auto& [n, k] : keys_) k.Set(id, false);
  for (auto& m : mouseButtons_) m.Set(id, false);
  for (auto& [n, a] : axes_)
    if (static_cast<std::size_t>(id) < a.values.size()) a.values[static_cast<std::size_t>(id)] = 0;
}

int InputSystem::SourceIndex(const InputSource& s) const {
  for (std::size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i] == &s) return static_cast<int>(i) + 1;
  return -1;
}

ScriptedInput& InputSystem::scripted() {
  // Created on first use, and again after a removal, which clears the pointer.
  if (!scripted_) scripted_ = &AddSource<ScriptedInput>();
  return *scripted_;
}

InputFrame InputSystem::controls() { return InputFrame(*this, kControlsSource); }

void InputSystem::DefineButton(std::string_view name) {
  // Defining a button twice keeps its current state.
  if (!buttons_.count(name)) buttons_.emplace(std::string(name), EdgeLatch{});
}

void InputSystem::DefineAxis(std::string_view name, AxisSettings settings) {
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  // An axis defined again takes the new settings but keeps its values.
  it->second.settings = settings;
}

void InputSystem::WarnUnknown(const char* what, std::string_view name) const {
  const std::string key = std::string(what) + ":" + std::string(name);
  // Each name is reported once per sort; code asking every frame would otherwise flood the log.
  if (warned_.insert(key).second) log::Warn("input: no ", what, " named '", name, "'");
}

// ---------------------------------------------------------------- writes

void InputSystem::WriteButton(int source, std::string_view name, bool held) {
  // Writes of the on-screen controls are not recorded: on a replay the recorded touches and mouse
  // work those controls again through the UI, and the press would come twice.
  if (source != kControlsSource && recording()) recorder_(InputWrite::Make(InputWrite::Button, source, std::string(name), 0, Vec2(0, 0), held));
  auto it = buttons_.find(name);
  if (it == buttons_.end()) return WarnUnknown("button", name);
  it->second.Set(source, held);
}

void InputSystem::WriteAxis(int source, std::string_view name, float value) {
  if (source != kControlsSource && recording())
    recorder_(InputWrite::Make(InputWrite::Axis, source, std::string(name), 0, Vec2(value, 0), false));
  auto it = axes_.find(name);
  if (it == axes_.end()) return WarnUnknown("axis", name);
  auto& v = it->second.values;
  // Grows to fit the source id: a first write from source 3 makes four values, the others 0.
  if (v.size() <= static_cast<std::size_t>(source)) v.resize(static_cast<std::size_t>(source) + 1, 0.0f);
  v[static_cast<std::size_t>(source)] = value;
}

void InputSystem::WriteAxisDelta(std::string_view name, float delta) {
  if (recording()) recorder_(InputWrite::Make(InputWrite::AxisDelta, 0, std::string(name), 0, Vec2(delta, 0), false));
  auto it = axes_.find(name);
  if (it == axes_.end()) return WarnUnknown("axis", name);
  it->second.pendingDelta += delta;
}

void InputSystem::WriteKey(int source, std::string_view name, bool held) {
  if (source != kControlsSource && recording()) recorder_(InputWrite::Make(InputWrite::Key, source, std::string(name), 0, Vec2(0, 0), held));
  auto it = keys_.find(name);
  // Keys need no definition; the first write creates the latch. That is why reading an unknown key
  // gives false without a warning.
  if (it == keys_.end()) it = keys_.emplace(std::string(name), EdgeLatch{}).first;
  it->second.Set(source, held);
}

void InputSystem::WriteMousePosition(Vec2 p) {
  if (p == rawMouse_) return;
  if (recording()) recorder_(InputWrite::Make(InputWrite::MousePosition, 0, {}, 0, p, false));
  rawMouse_ = p;
  // The UI hears of mouse moves only while the left button is held, between the down and up of
  // pointer -1.
  if (mouseButtons_[0].level()) pointerEvents_.push_back({PointerEvent::Move, -1, p});
}

void InputSystem::WriteMouseButton(int source, int button, bool held) {
  if (button < 0 || button > 2) return;
  if (source != kControlsSource && recording())
    recorder_(InputWrite::Make(InputWrite::MouseButton, source, {}, button, Vec2(0, 0), held));
  EdgeLatch& l = mouseButtons_[button];
  const bool before = l.level();
  l.Set(source, held);
  // The combined level is compared, so two sources pressing the left button give the UI one down,
  // and one up when the last lets go.
  if (button == 0 && l.level() != before)
    pointerEvents_.push_back({l.level() ? PointerEvent::Down : PointerEvent::Up, -1, rawMouse_});
}

void InputSystem::WriteTouch(PointerEvent::Kind kind, int id, Vec2 p) {
  if (id < 0) return;
  // Indexed by the pointer event's kind, so the order must match that enum.
  static constexpr InputWrite::Kind kKinds[] = {InputWrite::TouchDown, InputWrite::TouchMove, InputWrite::TouchUp,
                                                InputWrite::TouchCancel};
  if (recording()) recorder_(InputWrite::Make(kKinds[kind], 0, {}, id, p, false));
  // The newest track of this finger (an ended one may still wait to be shown).
  TouchTrack* t = nullptr;
  for (auto& tr : tracks_)
    if (tr.id == id && !tr.endedPending) t = &tr;
  switch (kind) {
    case PointerEvent::Down:
      if (t) {  // a second down without an up: end the old touch first
        t->endedPending = true;
        t->canceled = true;
      }
      // Touches of this finger that began and ended unseen are dropped (the UI
      // had their events), so a finger tapping every frame cannot pile up a
      // backlog: at most the one being shown and this one wait.
      std::erase_if(tracks_, [id](const TouchTrack& tr) { return tr.id == id && tr.beganPending && tr.endedPending; });
      tracks_.push_back({id, p, p});
      break;
    case PointerEvent::Move:
      // A finger without an open track is ignored, and the UI is not told either. After
      // ReleaseAll, a finger still on the screen therefore does nothing until it goes down again.
      if (!t) return;
      t->pos = p;
      break;
    case PointerEvent::Up:
    case PointerEvent::Cancel:
      if (!t) return;
      if (kind == PointerEvent::Up) t->pos = p;
      t->endedPending = true;
      t->canceled = kind == PointerEvent::Cancel;
      // Gives a cancel the track's last position for its pointer event.
      p = t->pos;
      break;
  }
  pointerEvents_.push_back({kind, id, p});
}

// ---------------------------------------------------------------- frame

void InputSystem::OnFrameStart() {
  polling_ = true;
  if (replaying_) {
    // Replayed writes take the same path as live ones, while the sources are not polled at all, so
    // the two cannot mix.
    for (const InputWrite& w : replayQueue_) Apply(w);
    replayQueue_.clear();
  } else {
    // Goes by index with the size read anew each time, so a source added during a poll does not
    // break the loop.
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      if (!sources_[i]) continue;
      InputFrame f(*this, static_cast<int>(i) + 1);
      sources_[i]->Poll(f);
    }
  }
  polling_ = false;
  ForwardPointers();
  Latch();
}

void InputSystem::ForwardPointers() {
  // The list is taken over first, so events that arise while the UI handles these wait for the
  // next frame. With the UI switched off or absent they are dropped, not saved up.
  auto events = std::move(pointerEvents_);
  pointerEvents_.clear();
  if (!pointersToUI || events.empty()) return;
  UISystem* ui = world_.FindSys<UISystem>();
  if (!ui) return;
  for (const auto& e : events) {
    switch (e.kind) {
      case PointerEvent::Down: ui->PointerDown(e.id, e.pos); break;
      case PointerEvent::Move: ui->PointerMove(e.id, e.pos); break;
      case PointerEvent::Up: ui->PointerUp(e.id, e.pos); break;
      case PointerEvent::Cancel: ui->PointerCancel(e.id); break;
    }
  }
  // Handled now, so on-screen controls pressed by these show in this frame's latch.
  ui->ProcessPointerQueue();
}

void InputSystem::Latch() {
  // Real time, so easing does not follow the game's time scale.
  const float dt = world_.time().unscaledDeltaTime;
  for (auto& [n, b] : buttons_) b.Latch();
  for (auto& [n, k] : keys_) k.Latch();
  for (auto& m : mouseButtons_) m.Latch();
  for (auto& [n, a] : axes_) {
    float held = 0;
    for (float v : a.values)
      if (std::fabs(v) > std::fabs(held)) held = v;
    a.raw = held + a.pendingDelta;
    a.pendingDelta = 0;
    const float s = a.settings.sensitivity;
    if (s <= 0) {
      a.eased = a.raw;
    } else {
      // On a change of direction snap starts again from zero: eased at 0.5 with raw at -1 drops to
      // 0 before this frame's step. A sensitivity of 3 and a frame of 0.02 seconds make that step
      // 0.06.
      if (a.settings.snap && a.raw * a.eased < 0) a.eased = 0;
      a.eased = MoveTowards(a.eased, a.raw, s * dt);
    }
  }
  // Copied once per frame, so writes arriving later do not change what the game reads.
  mouse_ = rawMouse_;
  scroll_ = pendingScroll_;
  pendingScroll_ = {0, 0};
  LatchTouches();
}

// A finger that goes down at (10,10), slides to (14,10) and lifts before one frame shows as Began
// at (10,10), then Ended at (14,10) with a delta of (4,0), and is gone on the third.
void InputSystem::LatchTouches() {
  // Tracks shown as ended last frame go now.
  std::erase_if(tracks_, [](const TouchTrack& t) { return t.reportedEnd; });
  touches_.clear();
  std::vector<int> seen;
  for (auto& t : tracks_) {
    // One touch per finger a frame: a newer track of the same finger waits.
    if (std::find(seen.begin(), seen.end(), t.id) != seen.end()) continue;
    seen.push_back(t.id);
    Touch out;
    out.fingerId = t.id;
    out.position = t.pos;
    if (t.beganPending) {
      t.beganPending = false;
      out.phase = TouchPhase::Began;
      out.position = t.latchedPos;  // where it went down; a move or end shows next frame
    } else if (t.endedPending) {
      out.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      out.deltaPosition = t.pos - t.latchedPos;
      // Only marked here; the track must last through this frame so that a newer touch of the same
      // finger starts on the next one.
      t.reportedEnd = true;
      t.latchedPos = t.pos;
    } else {
      out.deltaPosition = t.pos - t.latchedPos;
      out.phase = t.pos != t.latchedPos ? TouchPhase::Moved : TouchPhase::Stationary;
      t.latchedPos = t.pos;
    }
    touches_.push_back(out);
  }
}

void InputSystem::Apply(const InputWrite& w) {
  // Replayed writes come from sources that may not exist here: out-of-range
  // ids would overflow the holders' bits.
  if (w.source < 0 || w.source >= kMaxSources) return;
  switch (w.kind) {
    case InputWrite::Button: WriteButton(w.source, w.name, w.held); break;
    case InputWrite::Axis: WriteAxis(w.source, w.name, w.v.x); break;
    case InputWrite::AxisDelta: WriteAxisDelta(w.name, w.v.x); break;
    case InputWrite::Key: WriteKey(w.source, w.name, w.held); break;
    case InputWrite::MousePosition: WriteMousePosition(w.v); break;
    case InputWrite::MouseButton: WriteMouseButton(w.source, w.index, w.held); break;
    case InputWrite::Scroll: WriteScroll(w.v); break;
    case InputWrite::TouchDown: WriteTouch(PointerEvent::Down, w.index, w.v); break;
    case InputWrite::TouchMove: WriteTouch(PointerEvent::Move, w.index, w.v); break;
    case InputWrite::TouchUp: WriteTouch(PointerEvent::Up, w.index, w.v); break;
    case InputWrite::TouchCancel: WriteTouch(PointerEvent::Cancel, w.index, w.v); break;
    case InputWrite::ReleaseAll: ReleaseAll(); break;
    // Only the held values are dropped; whatever source has this id here stays in the list.
    case InputWrite::SourceGone: ForgetSource(w.source); break;
  }
}

void InputSystem::ReleaseAll() {
  if (recording()) recorder_(InputWrite::Make(InputWrite::ReleaseAll, 0, {}, 0, Vec2(0, 0), false));
  for (auto& [n, b] : buttons_) b.ReleaseAll();
  for (auto& [n, k] : keys_) k.ReleaseAll();
  // Must come before the latches are released, since afterwards the level no longer tells whether
  // the UI has a pointer down.
  if (mouseButtons_[0].level()) pointerEvents_.push_back({PointerEvent::Cancel, -1, rawMouse_});
  for (auto& m : mouseButtons_) m.ReleaseAll();
  for (auto& [n, a] : axes_) {
    // Raw falls to 0 at the next latch, while an axis with easing glides back over the frames that
    // follow.
    std::fill(a.values.begin(), a.values.end(), 0.0f);
    a.pendingDelta = 0;
  }
  for (auto& t : tracks_)
    if (!t.endedPending) {
      t.endedPending = true;
      t.canceled = true;
      pointerEvents_.push_back({PointerEvent::Cancel, t.id, t.pos});
    }
}

// ---------------------------------------------------------------- reads

const EdgeLatch* InputSystem::FindButton(std::string_view name) const {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) {
    WarnUnknown("button", name);
    return nullptr;
  }
  return &it->second;
}

const InputSystem::Axis* InputSystem::FindAxis(std::string_view name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    WarnUnknown("axis", name);
    return nullptr;
  }
  return &it->second;
}

bool InputSystem::GetButton(std::string_view name) const {
  const EdgeLatch* b = FindButton(name);
  // An unknown name reads as not held, after one warning.
  return b && b->held();
}
bool InputSystem::GetButtonDown(std::string_view name) const {
  const EdgeLatch* b = FindButton(name);
  return b && b->down();
}
bool InputSystem::GetButtonUp(std::string_view name) const {
  const EdgeLatch* b = FindButton(name);
  return b && b->up();
}
float InputSystem::GetAxis(std::string_view name) const {
  const Axis* a = FindAxis(name);
  return a ? a->eased : 0.0f;
}
float InputSystem::GetAxisRaw(std::string_view name) const {
  const Axis* a = FindAxis(name);
  return a ? a->raw : 0.0f;
}
bool InputSystem::GetKey(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.held();
}
bool InputSystem::GetKeyDown(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.down();
}
bool InputSystem::GetKeyUp(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.up();
}
// Looks at keyboard keys alone; mouse and virtual buttons do not count.
bool InputSystem::anyKey() const {
  for (const auto& [n, k] : keys_)
    if (k.held()) return true;
  return false;
}
// Buttons outside 0 to 2 read as not held.
bool InputSystem::GetMouseButton(int b) const { return b >= 0 && b < 3 && mouseButtons_[b].held(); }
bool InputSystem::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseButtons_[b].down(); }
bool InputSystem::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseButtons_[b].up(); }

}  // namespace eng
