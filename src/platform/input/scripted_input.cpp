/*
 * Stores input requested by code and plays it into the frame when polled. Each request is kept as
 * a function that writes to an InputFrame. Poll first runs the timed actions that are due, then
 * the stored requests, so what an action asks for lands in the same poll.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>

namespace eng {

void ScriptedInput::Press(std::string b) {
  Request([b = std::move(b)](InputFrame& f) { f.SetButton(b, true); });
}
void ScriptedInput::Release(std::string b) {
  Request([b = std::move(b)](InputFrame& f) { f.SetButton(b, false); });
}
void ScriptedInput::Tap(std::string b) {
  Request([b = std::move(b)](InputFrame& f) {
    f.SetButton(b, true);
    f.SetButton(b, false);
  });
}
void ScriptedInput::Hold(std::string b, int frames) {
  if (frames <= 0) return;
  Press(b);
  // With polls_ at 5 and frames at 10, the press goes out in poll 5 and the release in poll 15, so
  // polls 5 to 14 see it held.
  AfterFrames(frames, [b = std::move(b)](ScriptedInput& s) { s.Release(b); });
}
void ScriptedInput::SetAxis(std::string a, float v) {
  Request([a = std::move(a), v](InputFrame& f) { f.SetAxis(a, v); });
}
void ScriptedInput::AddAxisDelta(std::string a, float d) {
  Request([a = std::move(a), d](InputFrame& f) { f.AddAxisDelta(a, d); });
}
void ScriptedInput::SetKey(std::string k, bool held) {
  Request([k = std::move(k), held](InputFrame& f) { f.SetKey(k, held); });
}
void ScriptedInput::TapKey(std::string k) {
  Request([k = std::move(k)](InputFrame& f) {
    f.SetKey(k, true);
    f.SetKey(k, false);
  });
}
void ScriptedInput::SetMousePosition(Vec2 p) {
  Request([p](InputFrame& f) { f.SetMousePosition(p); });
}
void ScriptedInput::SetMouseButton(int button, bool held) {
  Request([button, held](InputFrame& f) { f.SetMouseButton(button, held); });
}
void ScriptedInput::TouchDown(int id, Vec2 p) {
  Request([id, p](InputFrame& f) { f.TouchDown(id, p); });
}
void ScriptedInput::TouchMove(int id, Vec2 p) {
  Request([id, p](InputFrame& f) { f.TouchMove(id, p); });
}
void ScriptedInput::TouchUp(int id, Vec2 p) {
  Request([id, p](InputFrame& f) { f.TouchUp(id, p); });
}
void ScriptedInput::TapAt(Vec2 p, int finger) {
  Request([p, finger](InputFrame& f) {
    f.TouchDown(finger, p);
    f.TouchUp(finger, p);
  });
}

void ScriptedInput::AfterFrames(int frames, Action action) {
  // A dueTime of -1 marks the entry as counted in polls.
  timed_.push_back({polls_ + static_cast<std::uint64_t>(std::max(0, frames)), -1, std::move(action), nextOrder_++});
}

void ScriptedInput::AfterSeconds(double s, Action action) {
  timed_.push_back({0, lastTime_ + std::max(0.0, s), std::move(action), nextOrder_++});
}

// This also drops the release a running Hold has scheduled, so its button stays down until
// something else lets go.
void ScriptedInput::Clear() {
  requests_.clear();
  timed_.clear();
}

void ScriptedInput::Poll(InputFrame& frame) {
  lastTime_ = frame.realTime();
  // Due actions in the order they were scheduled; an action may schedule more,
  // and those that are already due run in this poll too.
  for (;;) {
    auto due = timed_.end();
    for (auto it = timed_.begin(); it != timed_.end(); ++it) {
      // The 1e-9 keeps rounding from delaying a deadline by a frame.
      const bool ready = it->dueTime < 0 ? it->dueFrame <= polls_ : it->dueTime <= lastTime_ + 1e-9;
      if (ready && (due == timed_.end() || it->order < due->order)) due = it;
    }
    if (due == timed_.end()) break;
    // Take the action out and erase its entry before the call: it may add to timed_, which can
    // invalidate `due`.
    Action a = std::move(due->action);
    timed_.erase(due);
    a(*this);
  }
  auto reqs = std::move(requests_);
  requests_.clear();
  for (auto& r : reqs) r(frame);
  // Counted last, so AfterFrames(1) called from an action means the next poll.
  ++polls_;
}

}  // namespace eng
