#pragma once
// The running half of an animator: parameter values, the current state and a
// cross-fade in progress, stepped by time. Knows nothing of scene objects; the
// Animator component turns its steps into events, root motion and IK passes.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/clip_event.h"
#include "platform/engine/math.h"

namespace eng {

class AnimatorStateMachine {
 public:
  struct Playhead {
    int state = -1;
    double time = 0;      // seconds into the state, unwrapped (loops count on)
    double prevTime = 0;  // before the last step
    bool fresh = true;    // not stepped since it was entered
  };
  struct Step {
    // Events passed this step, the current state's first, then the incoming one's.
    std::vector<CrossedEvent> events;
    Vec3 localDeltaPosition{0, 0, 0};
    Vec3 deltaEulerDeg{0, 0, 0};
  };

  // Back to the default state with default parameter values (null: no controller).
  void Reset(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* controller() const { return ctrl_.get(); }
  const std::shared_ptr<const AnimatorController>& sharedController() const { return ctrl_; }

  // Parameters by index (AnimatorController::FindParameter).
  float GetFloat(int p) const { return values_[Index(p)].f; }
  int GetInt(int p) const { return values_[Index(p)].i; }
  bool GetBool(int p) const { return values_[Index(p)].b; }
  void SetFloat(int p, float v) { values_[Index(p)].f = v; }
  void SetInt(int p, int v) { values_[Index(p)].i = v; }
  void SetBool(int p, bool v) { values_[Index(p)].b = v; }  // triggers too
  // Moves a float towards `target` with a critically damped spring of about
  // `dampTime` seconds, over `dt`.
  void DampFloat(int p, float target, float dampTime, float dt);

  // Jumps to a state (cancelling a cross-fade) at a normalised time.
  void Play(int state, float normalizedTime);
  // Cross-fades to a state over `duration` seconds, starting it at `offset` (normalised).
  void CrossFade(int state, float duration, float offset);

  // Takes at most one transition (none while cross-fading), then advances by dt.
  void Advance(float dt, Step& out);

  const Playhead& current() const { return cur_; }
  bool inTransition() const { return next_.state >= 0; }
  const Playhead& next() const { return next_; }
  float fadeWeight() const { return fadeDuration_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f; }
  float NormalizedTime(const Playhead& h) const;
  float StateSpeed(int state) const;
  // Grows whenever the state changes by a call or a transition.
  std::uint64_t generation() const { return generation_; }

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
    float dampVelocity = 0;
  };
  static std::size_t Index(int p) { return static_cast<std::size_t>(p); }
  const AnimatorStateDef& Def(int s) const { return ctrl_->states[static_cast<std::size_t>(s)]; }
  bool Holds(const AnimatorTransition& t) const;
  bool ExitReached(const AnimatorTransition& t) const;
  void Take(const AnimatorTransition& t);
  void Enter(Playhead& h, int state, float normalizedTime);
  // Advances one playhead; returns the root motion it made (local position, Euler).
  std::pair<Vec3, Vec3> AdvanceHead(Playhead& h, float dt, std::vector<CrossedEvent>& events);

  std::shared_ptr<const AnimatorController> ctrl_;
  std::vector<Value> values_;
  Playhead cur_;
  Playhead next_;
  float fadeElapsed_ = 0;
  float fadeDuration_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace eng
