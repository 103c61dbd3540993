#pragma once
// Timed routines: C++20 coroutines that wait on game time, real time, the next
// frame or a condition. A routine returns `Routine` and is started with
// Component::StartCoroutine; it runs at once up to its first wait and is then
// resumed by the world after the frame's Update. It stops when its component's
// object is deactivated or destroyed.
//
//   eng::Routine Blink() {
//     while (true) { co_await eng::Wait(0.5f); Toggle(); }
//   }
//   co_await Child();   // runs another routine to its end
#include <coroutine>
#include <cstdint>
#include <functional>

namespace eng {

class Component;
class World;
struct RoutineState;

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, NextFrame, Until };

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle handle() const { return h_; }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return bool(h_); }

  // Awaiting a routine runs it inside the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// The scheduler's record of one running routine.
struct RoutineState {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost suspended frame to resume
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;           // game or real seconds, by `wait`
  std::uint64_t suspendedFrame = 0;
  std::function<bool()> until;
  bool running = false;
  bool stopped = false;
  bool done = false;
};

// What a routine awaits.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled; never ends while the time scale is 0).
inline WaitAwaiter Wait(float seconds) { return {WaitKind::GameTime, seconds, {}}; }
// Waits `seconds` of real time, whatever the time scale.
inline WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::RealTime, seconds, {}}; }
// Resumes on the next frame.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Resumes on the first frame the condition holds (checked once per frame).
// GCC 12 destroys a lambda written inside a co_await expression twice, so a
// condition must not capture by value anything with a destructor (a
// shared_ptr, a string): capture the routine's locals by reference (they
// live as long as the routine) or build the lambda before the co_await.
inline WaitAwaiter Until(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }
// Resumes on the first frame the condition no longer holds.
inline WaitAwaiter While(std::function<bool()> pred) {
  return {WaitKind::Until, 0, [p = std::move(pred)] { return !p(); }};
}

// A handle to stop one routine.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace eng
