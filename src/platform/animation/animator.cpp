/*
 * Ties a state machine to a scene object: it resolves the controller by name, turns parameter and
 * state names into the indexes the machine works with, and passes on what each step produces.
 * Within a step the order is fixed: the machine advances, root motion is worked out and perhaps
 * applied, crossed events are sent, then the IK callbacks run. Events and callbacks run game code
 * that may destroy the animator, so a Ref to itself is tested after them before members are
 * touched again.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cstring>

#include "platform/animation/animation_system.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace eng {

SORTIE_REGISTER(Animator, SORTIE_FIELD(runtimeAnimatorController), SORTIE_FIELD(applyRootMotion), SORTIE_FIELD(speed),
                SORTIE_FIELD(updateMode), SORTIE_FIELD(keepAnimatorStateOnDisable), SORTIE_OP(SetTrigger),
                SORTIE_OP(ResetTrigger), SORTIE_OP(Rebind))

void Animator::Awake() { EnsureController(); }

void Animator::OnEnable() {
  // The first enabling skips Rebind, so a state or parameter set before it is kept; only a return
  // from OnDisable starts over.
  if (wasDisabled_ && !keepAnimatorStateOnDisable) Rebind();
  wasDisabled_ = false;
  gameObject().world().Sys<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
  wasDisabled_ = true;
  if (auto* sys = gameObject().world().FindSys<AnimationSystem>()) sys->Remove(*this);
}

// ---------------------------------------------------------------- controller

bool Animator::EnsureController() {
  // The lookup is done once per name, and a null result is remembered too, so an unknown name just
  // returns false on later calls. Advance comes through here each step: without this early return
  // it would reset the machine every time.
  if (resolved_ && resolvedName_ == runtimeAnimatorController) return sm_.controller() != nullptr;
  resolved_ = true;
  resolvedName_ = runtimeAnimatorController;
  if (runtimeAnimatorController.empty()) {
    sm_.Reset(nullptr);
    return false;
  }
  sm_.Reset(gameObject().world().Sys<AnimationSystem>().assets().Controller(runtimeAnimatorController));
  return sm_.controller() != nullptr;
}

bool Animator::SetController(const std::string& name) {
  runtimeAnimatorController = name;
  // Forces a new lookup and a reset even when the name is the one already resolved.
  resolved_ = false;
  return EnsureController();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  runtimeAnimatorController = c ? c->name : std::string();
  // Marking the name as resolved keeps EnsureController from looking it up in the assets and
  // replacing the controller given here.
  resolvedName_ = runtimeAnimatorController;
  resolved_ = true;
  sm_.Reset(std::move(c));
}

void Animator::Rebind() {
  EnsureController();
  sm_.Reset(sm_.sharedController());
  deltaPosition_ = velocity_ = Vec3(0);
  deltaRotation_ = Quat(1, 0, 0, 0);
}

void Animator::WarnOnce(const std::string& what) const {
  // Messages are compared as whole text, so keep changing values such as times out of them: each
  // new text would be logged and stored.
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  log::Warn("animator on '", gameObject().Path(), "': ", what);
}

// ---------------------------------------------------------------- parameters

int Animator::Param(std::string_view name, AnimatorParameterType want, bool anyFlag) const {
  // The controller is not resolved here. A new runtimeAnimatorController name takes effect for
  // parameters only after a call that runs EnsureController, such as Play or the next Advance.
  const AnimatorController* c = sm_.controller();
  if (!c) {
    WarnOnce("no controller; parameter '" + std::string(name) + "' ignored");
    return -1;
  }
  const int p = c->FindParameter(name);
  if (p < 0) {
    WarnOnce("no parameter '" + std::string(name) + "'");
    return -1;
  }
  const AnimatorParameterType t = c->parameters[static_cast<std::size_t>(p)].type;
  const bool flag = t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
  // GetBool passes anyFlag, so it may read a trigger as well as a bool. SetBool does not: on a
  // trigger it ends here with a warning and -1.
  if (t != want && !(anyFlag && flag)) {
    WarnOnce("parameter '" + std::string(name) + "' has another type");
    return -1;
  }
  return p;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int p = Param(name, AnimatorParameterType::Bool, false); p >= 0) sm_.SetBool(p, value);
}
bool Animator::GetBool(std::string_view name) const {
  const int p = Param(name, AnimatorParameterType::Bool, true);
  return p >= 0 && sm_.GetBool(p);
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int p = Param(name, AnimatorParameterType::Int, false); p >= 0) sm_.SetInt(p, value);
}
int Animator::GetInteger(std::string_view name) const {
  const int p = Param(name, AnimatorParameterType::Int, false);
  return p >= 0 ? sm_.GetInt(p) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int p = Param(name, AnimatorParameterType::Float, false); p >= 0) sm_.SetFloat(p, value);
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  if (int p = Param(name, AnimatorParameterType::Float, false); p >= 0) sm_.DampFloat(p, value, dampTime, deltaTime);
}
float Animator::GetFloat(std::string_view name) const {
  const int p = Param(name, AnimatorParameterType::Float, false);
  return p >= 0 ? sm_.GetFloat(p) : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
  if (int p = Param(name, AnimatorParameterType::Trigger, false); p >= 0) sm_.SetBool(p, true);
}
void Animator::ResetTrigger(const std::string& name) {
  if (int p = Param(name, AnimatorParameterType::Trigger, false); p >= 0) sm_.SetBool(p, false);
}
bool Animator::HasParameter(std::string_view name) const {
  return sm_.controller() && sm_.controller()->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- states

bool Animator::HasState(std::string_view state) const {
  return sm_.controller() && sm_.controller()->FindState(state) >= 0;
}

int Animator::StateIndex(std::string_view state) const {
  const int s = sm_.controller() ? sm_.controller()->FindState(state) : -1;
  if (s < 0) WarnOnce("no state '" + std::string(state) + "'");
  return s;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  // Must come before StateIndex: the index belongs to the controller it was looked up in, and a
  // changed name would swap that controller.
  EnsureController();
  if (int s = StateIndex(state); s >= 0) sm_.Play(s, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float duration, float normalizedTimeOffset) {
  EnsureController();
  if (int s = StateIndex(state); s >= 0) sm_.CrossFade(s, duration, normalizedTimeOffset);
}

AnimatorStateInfo Animator::Info(const AnimatorStateMachine::Playhead& h) const {
  AnimatorStateInfo info;
  const AnimatorController* c = sm_.controller();
  // The default info has an empty name, which IsName never matches, so callers need no separate
  // test for a missing state.
  if (!c || h.state < 0) return info;
  const AnimatorStateDef& d = c->states[static_cast<std::size_t>(h.state)];
  info.name = d.name;
  info.length = d.length;
  info.loop = d.loop;
  info.speed = sm_.StateSpeed(h.state);
  info.normalizedTime = sm_.NormalizedTime(h);
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return Info(sm_.current()); }

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const {
  return sm_.inTransition() ? Info(sm_.next()) : AnimatorStateInfo{};
}

// ---------------------------------------------------------------- IK and bones

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  ik_.lookAt.weight = Clamp01(weight);
  ik_.lookAt.bodyWeight = Clamp01(bodyWeight);
  ik_.lookAt.headWeight = Clamp01(headWeight);
  ik_.lookAt.eyesWeight = Clamp01(eyesWeight);
  ik_.lookAt.clampWeight = Clamp01(clampWeight);
}

void Animator::SetBoneLocalRotation(std::string_view bone, const Quat& rotation) {
  SceneObject* b = GetBoneTransform(bone);
  if (!b) {
    WarnOnce("no bone '" + std::string(bone) + "'");
    return;
  }
  b->transform().SetLocalRotation(rotation);
  // One record is kept per bone name; a second call for the same bone overwrites the rotation
  // instead of adding an entry.
  for (auto& r : ik_.bones)
    if (r.bone == bone) {
      r.rotation = rotation;
      return;
    }
  ik_.bones.push_back({std::string(bone), rotation});
}

namespace {
SceneObject* FindBelow(const SceneObject& root, std::string_view name) {
  // Each child is tested before its own subtree, and a subtree before the next sibling. With
  // children Arm (holding Hand) and Hand, the search for Hand returns the one under Arm. The root
  // itself is not a candidate.
  for (SceneObject* c : root.transform().children()) {
    if (c->name() == name) return c;
    if (SceneObject* f = FindBelow(*c, name)) return f;
  }
  return nullptr;
}
}  // namespace

SceneObject* Animator::GetBoneTransform(std::string_view name) const {
  for (auto& [n, ref] : boneCache_) {
    if (n != name) continue;
    SceneObject* b = ref.get();
    // A cached bone counts only while it still exists, has the name and sits below this object.
    // Otherwise the search runs again and renews the entry, so renaming or reparenting bones needs
    // no call to clear the cache.
    if (b && b->name() == name && b != &gameObject() && b->transform().IsChildOf(gameObject())) return b;
    ref.Reset(FindBelow(gameObject(), name));
    return ref.get();
  }
  SceneObject* b = FindBelow(gameObject(), name);
  // A name that was not found is not cached, so a bone added later is picked up; the price is a
  // full search on each miss.
  if (b) boneCache_.emplace_back(std::string(name), Ref<SceneObject>(b));
  return b;
}

// ---------------------------------------------------------------- stepping

void Animator::Advance(float dt) {
  EnsureController();
  sm_.Advance(dt * speed, step_);
  Transform& t = transform();
  const Quat rot = t.rotation();
  deltaPosition_ = rot * step_.localDeltaPosition;
  // Most steps turn by the same amount as the last one (by none, mostly), so
  // the turn of the last step's angles is kept.
  if (!turnKept_ || std::memcmp(&turnEuler_, &step_.deltaEulerDeg, sizeof turnEuler_) != 0) {
    // The comparison is by bits, so 0 and -0 count as different; that costs one needless
    // conversion but gives no wrong turn. turnEuler_ and turn_ must change together.
    turnEuler_ = step_.deltaEulerDeg;
    turn_ = EulerDeg(turnEuler_);
    turnKept_ = true;
  }
  deltaRotation_ = turn_;
  // Divided by dt without speed, which the step already includes: 0.1 units moved in a dt of 0.02
  // gives 5 units per second. A dt of 0 gives zero velocity instead of a division by zero.
  velocity_ = dt > 0 ? deltaPosition_ / dt : Vec3(0);
  if (applyRootMotion) {
    if (step_.localDeltaPosition != Vec3(0)) t.SetPosition(t.position() + deltaPosition_);
    // Multiplying on the right turns the object about its own axes. rot is the rotation from
    // before the step, the same one that turned the position delta.
    if (step_.deltaEulerDeg != Vec3(0)) t.SetRotation(rot * deltaRotation_);
  }
  Ref<Animator> self(this);
  if (!step_.events.empty()) {
    std::vector<CrossedEvent> events;
    // The events are moved to a local list because a receiver may call Advance again or destroy
    // this animator; either would change step_.events during the loop.
    events.swap(step_.events);
    DispatchEvents(events);
    if (!self) return;
  }
  if (isActiveAndEnabled()) RunIKPass();
}

void Animator::DispatchEvents(const std::vector<CrossedEvent>& events) {
  Ref<Animator> self(this);
  // Taken before the first event, so a change of generation caused by one receiver drops the
  // events that follow it.
  const std::uint64_t gen = sm_.generation();
  for (const CrossedEvent& e : events) {
    // A receiver may change the state, disable or destroy us: the rest are void then.
    if (!self || !isActiveAndEnabled() || sm_.generation() != gen) return;
    // A copy, so the warning after SendMessage can still name the function whatever the receiver
    // did to the controller.
    const std::string function = e.event->function;
    SceneObject* receiver = EventReceiver(gameObject(), *e.event);
    if (!receiver) WarnOnce("event '" + function + "': no object at '" + e.event->target + "'");
    else if (!receiver->SendMessage(function, e.event->arg) && self)
      WarnOnce("event '" + function + "' has no receiver");
  }
}

void Animator::RunIKPass() {
  // Starts each pass with a reset frame, so components must set their goals again in every
  // OnAnimatorIK to keep them.
  ik_.Reset();
  ik_.frame = gameObject().world().time().frameCount;
  Ref<Animator> self(this);
  SceneObject& obj = gameObject();
  // Goes by index and reads the size each round, as a callback may add or remove components. self
  // is tested before obj is used again, since the object may have gone with the animator.
  for (std::size_t i = 0; i < obj.components().size(); ++i) {
    Component* c = obj.components()[i].get();
    if (c->enabled()) c->OnAnimatorIK(0);
    if (!self || !obj.activeInHierarchy()) return;
  }
}

}  // namespace eng

void eng::reflect::Codec<eng::AnimatorUpdateMode>::Load(eng::AnimatorUpdateMode& v, const eng::DataValue& j,
                                                        eng::LoadContext& ctx) {
  // Takes the exact name as a string or its number, so 1 and "UnscaledTime" mean the same, while
  // the string "1" is an error.
  auto is = [&j](std::string_view name, double number) {
    return j.is_string() ? j.str() == name : j.is_number() && j.number() == number;
  };
  if (is("Normal", 0)) v = AnimatorUpdateMode::Normal;
  else if (is("UnscaledTime", 1)) v = AnimatorUpdateMode::UnscaledTime;
  else TypeError(ctx, "\"Normal\" or \"UnscaledTime\"", j);
}
