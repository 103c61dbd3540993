/*
 * Plays one animator controller through time, as parameter values, a playhead for the current
 * state and a second one for the state being faded in. Reset comes first: it sizes the parameter
 * values and enters the default state, and later calls index both without range checks. Each
 * Advance tests transitions, takes one at most through CrossFade or Play, then moves the
 * playheads, collecting events and root motion. Times stay unwrapped, so loops, exit times and
 * events all work from the same growing number.
 */
#include "platform/animation/animator_state_machine.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr double kEps = 1e-6;
}

void AnimatorStateMachine::Reset(std::shared_ptr<const AnimatorController> c) {
  ctrl_ = std::move(c);
  values_.clear();
  cur_ = {};
  next_ = {};
  fadeElapsed_ = fadeDuration_ = 0;
  ++generation_;
  if (!ctrl_) return;
  for (const auto& p : ctrl_->parameters) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset even if its definition has a true default.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    values_.push_back(v);
  }
  // With no states cur_.state stays -1, and Advance then reports an empty step.
  if (!ctrl_->states.empty()) Enter(cur_, ctrl_->defaultState, 0);
}

void AnimatorStateMachine::DampFloat(int p, float target, float dampTime, float dt) {
  Value& v = values_[Index(p)];
  // Snapping also clears the spring's velocity, so a later damped call starts from rest.
  if (dampTime <= 0) {
    v.f = target;
    v.dampVelocity = 0;
    return;
  }
  if (dt <= 0) return;
  // Critically damped spring, integrated exactly for a constant target.
  const float omega = 2.0f / dampTime;
  const float x = omega * dt;
  // A rational approximation of exp(-x). With dampTime 0.5 and dt 0.25, omega is 4, x is 1 and e
  // about 0.368; from rest at 0 towards 1 the value lands near 0.264.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = v.f - target;
  const float temp = (v.dampVelocity + omega * change) * dt;
  v.dampVelocity = (v.dampVelocity - omega * temp) * e;
  v.f = target + (change + temp) * e;
}

// Sets both times alike so that no distance seems travelled yet; `fresh` lets the first step count
// an event lying exactly on the entry time.
void AnimatorStateMachine::Enter(Playhead& h, int state, float normalizedTime) {
  h.state = state;
  h.time = h.prevTime = static_cast<double>(normalizedTime) * Def(state).length;
  h.fresh = true;
}

void AnimatorStateMachine::Play(int state, float normalizedTime) {
  if (!ctrl_) return;
  next_ = {};
  fadeElapsed_ = fadeDuration_ = 0;
  Enter(cur_, state, normalizedTime);
  ++generation_;
}

void AnimatorStateMachine::CrossFade(int state, float duration, float offset) {
  if (!ctrl_) return;
  if (duration <= 0) {
    Play(state, offset);
    return;
  }
  // Interrupting a fade from A to B with C drops what was left of A: B becomes the current state
  // at its present time and C fades in over it.
  if (next_.state >= 0) {
    // A new fade starts from where the old one was heading.
    cur_ = next_;
  }
  Enter(next_, state, offset);
  fadeElapsed_ = 0;
  fadeDuration_ = duration;
  ++generation_;
}

// The product may be zero or negative, which holds the playhead or runs it backwards.
float AnimatorStateMachine::StateSpeed(int state) const {
  const AnimatorStateDef& d = Def(state);
  float s = d.speed;
  if (d.speedParameter >= 0) s *= values_[Index(d.speedParameter)].f;
  return s;
}

float AnimatorStateMachine::NormalizedTime(const Playhead& h) const {
  if (h.state < 0) return 0;
  return static_cast<float>(h.time / Def(h.state).length);
}

bool AnimatorStateMachine::ExitReached(const AnimatorTransition& t) const {
  const AnimatorStateDef& d = Def(cur_.state);
  const double norm = cur_.time / d.length;
  if (norm + kEps < t.exitTime) return false;
  // From 1 upwards the exit time counts total playback, so 2.5 on a looping state means two and a
  // half loops.
  if (!d.loop || t.exitTime >= 1) return true;
  // In later loops: past the exit point of this loop, or stepped over it.
  const double frac = norm - std::floor(norm);
  if (frac + kEps >= t.exitTime) return true;
  const double prev = cur_.prevTime / d.length;
  // Catches a step that jumped the exit point and wrapped. With length 1 and exit time 0.9, going
  // from 1.8 to 2.1 leaves a fraction of only 0.1, but floor(0.9) = 0 is below floor(1.2) = 1, so
  // the exit counts.
  return std::floor(prev - t.exitTime + kEps) < std::floor(norm - t.exitTime + kEps);
}

// All conditions must hold; an empty list passes once any exit time is reached. Nothing is
// consumed here, so a transition that fails leaves its triggers set.
bool AnimatorStateMachine::Holds(const AnimatorTransition& t) const {
  if (t.hasExitTime && !ExitReached(t)) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[Index(c.parameter)];
    const AnimatorParameterType type = ctrl_->parameters[Index(c.parameter)].type;
    const float x = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = x > c.threshold; break;
      case AnimatorConditionMode::Less: ok = x < c.threshold; break;
      case AnimatorConditionMode::Equals:
        // The threshold is rounded to the nearest integer, halves away from zero, so 2.5 compares
        // as 3.
        ok = type == AnimatorParameterType::Int ? v.i == static_cast<int>(std::lround(c.threshold))
                                                : std::fabs(x - c.threshold) <= 1e-6f;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = type == AnimatorParameterType::Int ? v.i != static_cast<int>(std::lround(c.threshold))
                                                : std::fabs(x - c.threshold) > 1e-6f;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void AnimatorStateMachine::Take(const AnimatorTransition& t) {
  // The triggers this transition tested are used up by it, and only by it.
  for (const AnimatorCondition& c : t.conditions)
    if (ctrl_->parameters[Index(c.parameter)].type == AnimatorParameterType::Trigger) values_[Index(c.parameter)].b = false;
  CrossFade(t.destination, t.duration, t.offset);
}

std::pair<Vec3, Vec3> AnimatorStateMachine::AdvanceHead(Playhead& h, float dt, std::vector<CrossedEvent>& events) {
  const AnimatorStateDef& d = Def(h.state);
  const double step = static_cast<double>(dt) * StateSpeed(h.state);
  const double from = h.time, to = h.time + step;
  auto crossed = CrossedEvents(d.events, d.length, d.loop ? Repeat::Loop : Repeat::None, from, to, h.fresh);
  events.insert(events.end(), crossed.begin(), crossed.end());
  // A clip that does not loop stops moving the root at its end.
  double moved = step;
  // With length 1, a step from 0.9 to 1.2 moves the root for 0.1 seconds only, and later steps not
  // at all.
  if (!d.loop) moved = std::clamp(to, 0.0, static_cast<double>(d.length)) - std::clamp(from, 0.0, static_cast<double>(d.length));
  h.prevTime = from;
  // Time runs on past the end even without looping, so exit times above 1 can still be reached.
  h.time = to;
  h.fresh = false;
  const float m = static_cast<float>(moved);
  return {d.rootVelocity * m, d.rootAngularVelocity * m};
}

void AnimatorStateMachine::Advance(float dt, Step& out) {
  out.events.clear();
  out.localDeltaPosition = Vec3(0);
  out.deltaEulerDeg = Vec3(0);
  if (!ctrl_ || cur_.state < 0) return;

  // Transitions wait until a running fade is over; any-state ones are tried before the state's
  // own, and the first that holds in list order wins.
  if (next_.state < 0) {
    const AnimatorTransition* fire = nullptr;
    for (const AnimatorTransition& t : ctrl_->anyStateTransitions) {
      if (t.destination == cur_.state && !t.canTransitionToSelf) continue;
      if (Holds(t)) {
        fire = &t;
        break;
      }
    }
    if (!fire)
      for (const AnimatorTransition& t : Def(cur_.state).transitions)
        if (Holds(t)) {
          fire = &t;
          break;
        }
    if (fire) Take(*fire);
  }

  // Runs after the transition is taken, so a newly entered state already advances by the full dt
  // in this step.
  auto [pos, rot] = AdvanceHead(cur_, dt, out.events);
  if (next_.state >= 0) {
    auto [npos, nrot] = AdvanceHead(next_, dt, out.events);
    // Fades progress even when dt is negative. The weight is read after this addition: a 0.2
    // second fade stepped by 0.05 starts with a quarter of the incoming motion.
    fadeElapsed_ += std::fabs(dt);
    const float w = fadeWeight();
    pos = pos * (1 - w) + npos * w;
    rot = rot * (1 - w) + nrot * w;
    // The handover follows the blend, so the last step still uses both heads. generation_ stays
    // put, having grown when the fade began.
    if (fadeElapsed_ + 1e-6f >= fadeDuration_) {
      cur_ = next_;
      next_ = {};
      fadeElapsed_ = fadeDuration_ = 0;
    }
  }
  out.localDeltaPosition = pos;
  out.deltaEulerDeg = rot;
}

}  // namespace eng
