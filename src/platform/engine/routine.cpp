/*
 * Passes control between nested routines, keeping in their shared RoutineState the frame to resume
 * and what it waits for. Awaiting a child makes it the leaf and jumps into it; its end hands both
 * back to the parent.
 */
#include "platform/engine/routine.h"

#include <exception>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace eng {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  RoutineState* st = parent.promise().state;
  // The child is created without a state; without this copy its own waits would log an error and
  // never resume.
  h_.promise().state = st;
  h_.promise().continuation = parent;
  if (st) st->leaf = h_;
  return h_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // An exception sets stopped before this runs, so a failed child does not resume its parent, and
  // done stays false.
  if (p.continuation && !(p.state && p.state->stopped)) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  if (p.state && !p.continuation) p.state->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("routine stopped by an exception: ", e.what());
  } catch (...) {
    log::Error("routine stopped by an exception");
  }
  if (state) state->stopped = true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  RoutineState* st = h.promise().state;
  if (!st) {
    log::Error("a routine waited without being started with StartCoroutine; it will never resume");
    return;
  }
  World& w = World::Current();
  st->leaf = h;
  st->wait = kind;
  st->suspendedFrame = w.time().frameCount;
  // At game time 10, waiting 0.5 gives 10.5; NextFrame and Until leave the old wakeAt in place.
  if (kind == WaitKind::GameTime) st->wakeAt = w.time().time + seconds;
  else if (kind == WaitKind::RealTime) st->wakeAt = w.time().unscaledTime + seconds;
  st->until = std::move(pred);
}

}  // namespace eng
