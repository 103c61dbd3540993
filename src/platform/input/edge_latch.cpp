/*
 * Merges the holds of several sources into one level, queues each change of that level and shows
 * one queued change per frame.
 */
#include "platform/input/edge_latch.h"

namespace eng {

void EdgeLatch::Set(int source, bool held) {
  const std::uint32_t bit = 1u << (static_cast<unsigned>(source) & 31u);
  holders_ = held ? (holders_ | bit) : (holders_ & ~bit);
  const bool level = holders_ != 0;
  if (level != level_) {
    level_ = level;
    Push(level);
  }
}

void EdgeLatch::ReleaseAll() {
  holders_ = 0;
  if (level_) {
    level_ = false;
    Push(false);
  }
}

// Queued levels alternate, because Set and ReleaseAll push only a change.
void EdgeLatch::Push(bool level) {
  if (queued_ == 2) {
    // Three transitions pending: the first two cancel out; keep the last.
    queue_[0] = level;
    queued_ = 1;
    return;
  }
  queue_[queued_++] = level;
}

void EdgeLatch::Latch() {
  down_ = up_ = false;
  // With nothing queued held_ stays, so a press lasts until its release is taken.
  if (queued_ == 0) return;
  const bool level = queue_[0];
  queue_[0] = queue_[1];
  --queued_;
  held_ = level;
  down_ = level;
  up_ = !level;
}

}  // namespace eng
