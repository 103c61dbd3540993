#pragma once
// The per-frame state of one button or key: held, pressed this frame, released
// this frame. Any number of sources (up to 32) may hold it; it is down while
// any does. Each press and release shows on a frame of its own, so a press and
// release that both happen between two frames give "down" on the first frame
// and "up" on the next.
#include <cstdint>

namespace eng {

class EdgeLatch {
 public:
  void Set(int source, bool held);
  // Called once at the start of each frame.
  void Latch();
  // Every source lets go (focus lost); the release shows on the next frame.
  void ReleaseAll();

  bool held() const { return held_; }
  bool down() const { return down_; }
  bool up() const { return up_; }
  // Whether any source holds it right now (not yet latched).
  bool level() const { return level_; }

 private:
  void Push(bool level);
  std::uint32_t holders_ = 0;
  bool level_ = false;  // combined level of the sources now
  bool queue_[2] = {false, false};  // transitions not yet shown, oldest first
  int queued_ = 0;
  bool held_ = false, down_ = false, up_ = false;
};

}  // namespace eng
