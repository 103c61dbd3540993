/*
 * Plays keyframed clips on an object and its children, blending those that run together. Names
 * become AnimationState entries when first needed; Play and CrossFade only change a state's flags,
 * time, weight and fade, while Advance does the movement. Advance steps times and fades, blends
 * values through Accumulate and Apply, halts what ended, and only then sends events, since
 * receivers may call back into this component. Start, Halt and Rewind raise a state's playId_,
 * which is how the event loop notices that a clip was stopped or restarted under it.
 */
#include "platform/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace eng {

SORTIE_REGISTER(Animation, SORTIE_FIELD(clips), SORTIE_FIELD(clip), SORTIE_FIELD(playAutomatically),
                SORTIE_FIELD(ignoreTimeScale))

namespace {

// Slack for the end test in Advance, as a time summed from many small steps can land just short of
// the clip's length.
constexpr float kEps = 1e-6f;

// Field writes go through the field's own loader; a value it refuses ends the binding.
class ThrowingContext : public LoadContext {
 public:
  void DeferObject(const std::string&, std::function<void(SceneObject*)>) override { Fail("references cannot be animated"); }
  [[noreturn]] void Fail(const std::string& what) override { throw std::runtime_error(what); }
};

// The animated value as a field reads it from a file: a number, or an array
// of `size` numbers kept in `items`.
DataValue FieldValue(const Vec4& v, int size, DataValue (&items)[4]) {
  if (size == 1) return DataValue::Float(v.x);
  for (int i = 0; i < size; ++i) items[i] = DataValue::Float(v[i]);
  return DataValue::Array(items, static_cast<std::size_t>(size));
}

}  // namespace

// One animated property while clips are blended: sum adds up value times weight and weight the
// weights, so that Apply can divide. op borrows the name from the clip's curve.
struct Animation::Accum {
  SceneObject* object;
  CurveTarget target;
  Component* component;
  const FieldInfo* field;
  const std::string* op;
  int size;
  Vec4 sum;
  float weight;
};

// What a step found out about one state, kept so that events go out only after the blended values
// are applied. playId is the state's id before any halt made by this step.
struct Animation::Stepped {
  AnimationState* state;
  std::uint64_t playId;
  std::vector<CrossedEvent> events;
  bool ends;
};

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::Awake() { EnsureStates(); }

void Animation::OnEnable() {
  gameObject().world().Sys<AnimationSystem>().Add(*this);
  if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::OnDisable() {
  // Halting here makes playAutomatically begin the default clip from its start at the next enable.
  Stop();
  if (auto* sys = gameObject().world().FindSys<AnimationSystem>()) sys->Remove(*this);
}

// ---------------------------------------------------------------- clips

void Animation::EnsureStates() const {
  // loadedSources_ counts the entries of clips already turned into states, so entries appended
  // later are picked up by the next call. A default clip that cannot be loaded passes this test
  // every time, but the asset store remembers the failure and does not read the file again.
  if (loadedSources_ == clips.size() && (clip.empty() || Find(clip))) return;
  auto& assets = gameObject().world().Sys<AnimationSystem>().assets();
  auto add = [&](std::shared_ptr<const AnimationClip> c, const std::string& name) {
    if (!c) return;
    for (auto& s : states_)
      if (s->name == name) {
        s->clip_ = c;
        // Bindings run parallel to the clip's curves, so they must be rebuilt whenever the clip
        // changes.
        s->bindings_.assign(c->curves.size(), {});
        return;
      }
    auto s = std::make_unique<AnimationState>();
    s->name = name;
    s->clip_ = c;
    s->wrapMode = c->wrapMode;
    s->bindings_.assign(c->curves.size(), {});
    // States are held by pointer and never erased, so an AnimationState* from GetState or in a
    // Stepped stays valid while the list grows.
    states_.push_back(std::move(s));
  };
  for (; loadedSources_ < clips.size(); ++loadedSources_) {
    const ClipSource& src = clips[loadedSources_];
    if (src.clip) add(src.clip, src.clip->name);
    else add(assets.Clip(src.asset), src.asset);
  }
  // The default clip may be given by asset name alone.
  if (!clip.empty() && !Find(clip)) add(assets.Clip(clip), clip);
}

AnimationState* Animation::Find(std::string_view name) const {
  for (auto& s : states_)
    if (s->name == name) return s.get();
  return nullptr;
}

AnimationState* Animation::Need(std::string_view name) {
  EnsureStates();
  AnimationState* s = Find(name);
  if (!s) WarnOnce("no clip '" + std::string(name) + "'");
  return s;
}

void Animation::WarnOnce(const std::string& what) {
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  log::Warn("animation on '", gameObject().Path(), "': ", what);
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> c, std::string name) {
  if (!c) return;
  EnsureStates();
  if (name.empty()) name = c->name;
  if (AnimationState* s = Find(name)) {
    // Raises playId_, so an event loop still running for the old clip stops before it sends more
    // of that clip's events.
    Halt(*s);
    s->clip_ = c;
    s->wrapMode = c->wrapMode;
    s->bindings_.assign(c->curves.size(), {});
    return;
  }
  auto s = std::make_unique<AnimationState>();
  s->name = std::move(name);
  s->clip_ = c;
  s->wrapMode = c->wrapMode;
  s->bindings_.assign(c->curves.size(), {});
  states_.push_back(std::move(s));
}

int Animation::GetClipCount() const {
  EnsureStates();
  return static_cast<int>(states_.size());
}

AnimationState* Animation::GetState(std::string_view name) {
  EnsureStates();
  return Find(name);
}

const AnimationState* Animation::GetState(std::string_view name) const {
  EnsureStates();
  return Find(name);
}

float Animation::ClipLength(std::string_view name) const {
  const AnimationState* s = GetState(name);
  return s ? s->length() : 0.0f;
}

// ---------------------------------------------------------------- playing

void Animation::Start(AnimationState& s) {
  s.enabled = true;
  // Backwards play begins at the end: with speed -1 a 2 second clip starts at 2 and is over once
  // its time falls to 0.
  s.time = s.speed < 0 ? s.length() : 0.0f;
  // Tells CrossedEvents that the next step is the first after a start or rewind; Advance clears it
  // after that step.
  s.fresh_ = true;
  ++s.playId_;
  for (auto& b : s.bindings_) b.resolved = false;  // objects may have come or gone
}

void Animation::Halt(AnimationState& s) {
  s.enabled = false;
  s.time = 0;
  s.weight = 0;
  s.fadeRate_ = 0;
  // Must go up by exactly one: Advance expects playId + 1 for a clip it halted itself.
  ++s.playId_;
}

bool Animation::Play() { return clip.empty() ? false : Play(clip); }

bool Animation::Play(std::string_view name) {
  AnimationState* target = Need(name);
  if (!target) return false;
  for (auto& s : states_)
    if (s.get() != target && s->enabled) Halt(*s);
  if (!target->enabled) Start(*target);
  // Done for a clip already running too, so Play in the middle of a fade ends the fade at full
  // weight without touching the time.
  target->weight = 1;
  target->fadeTarget_ = 1;
  target->fadeRate_ = 0;
  return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  if (fadeLength <= 0) return Play(name);
  AnimationState* target = Need(name);
  if (!target) return false;
  for (auto& s : states_) {
    if (s.get() == target || !s->enabled) continue;
    s->fadeTarget_ = 0;
    // Rates are weight per second: a fade of 0.5 s gives 2, so a clip at weight 0.4 is gone after
    // 0.2 s, not after the full half second.
    s->fadeRate_ = 1 / fadeLength;
  }
  // A target that is already playing, perhaps on its way out, keeps its time and rises from its
  // present weight.
  if (!target->enabled) {
    Start(*target);
    target->weight = 0;
  }
  target->fadeTarget_ = 1;
  target->fadeRate_ = 1 / fadeLength;
  return true;
}

void Animation::Stop() {
  for (auto& s : states_)
    if (s->enabled) Halt(*s);
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = GetState(name); s && s->enabled) Halt(*s);
}

// Leaves enabled and weight alone, so a playing clip carries on from its start and a stopped one
// stays stopped.
void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = GetState(name)) {
    s->time = s->speed < 0 ? s->length() : 0.0f;
    s->fresh_ = true;
    ++s->playId_;
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* s = GetState(name);
  return s && s->enabled;
}

bool Animation::isPlaying() const {
  // No EnsureStates is needed: a state that is not built yet cannot be playing.
  for (const auto& s : states_)
    if (s->enabled) return true;
  return false;
}

// ---------------------------------------------------------------- sampling

float Animation::SampleTime(const AnimationState& s) const {
  const float len = s.length();
  switch (s.wrapMode) {
    case WrapMode::Loop: {
      // fmod keeps the sign of the time, so backwards play needs the correction: with len 2, -0.5
      // becomes 1.5.
      float t = std::fmod(s.time, len);
      return t < 0 ? t + len : t;
    }
    case WrapMode::PingPong: {
      // A full cycle is there and back, 2 * len. With len 2, time 3 folds to 1 on the way back and
      // time 5 to 1 on the way out.
      float t = std::fmod(s.time, 2 * len);
      if (t < 0) t += 2 * len;
      return t > len ? 2 * len - t : t;
    }
    // The last step usually runs past the end; clamping makes it show the exact end pose.
    default: return std::clamp(s.time, 0.0f, len);
  }
}

void Animation::ResolveBinding(AnimationState& s, std::size_t i) {
  AnimationState::Binding& b = s.bindings_[i];
  const AnimationCurve& c = s.clip_->curves[i];
  b = {};
  // Set before the search, so a missing object or field is logged once per start and its curve is
  // then skipped instead of being searched for on every step.
  b.resolved = true;
  SceneObject* o = c.path.empty() ? &gameObject() : transform().Find(c.path);
  if (!o) {
    log::Warn("animation on '", gameObject().Path(), "', clip '", s.name, "': no object '", c.path, "'");
    return;
  }
  b.object.Reset(o);
  if (c.target != CurveTarget::Field) return;
  const ClassInfo* want = ClassRegistry::Find(c.component);
  for (const auto& comp : o->components()) {
    // IsA lets a curve name a base class. The first matching component that has the member wins,
    // and an unregistered class name matches none.
    if (!want || !comp->GetClass().IsA(*want)) continue;
    if (const FieldInfo* f = comp->GetClass().FindField(c.member)) {
      b.component.Reset(comp.get());
      b.field = f;
      return;
    }
  }
  log::Warn("animation on '", gameObject().Path(), "', clip '", s.name, "': '", o->Path(), "' has no ", c.component,
            ".", c.member);
}

void Animation::Accumulate(AnimationState& s, std::vector<Accum>& acc) {
  const float t = SampleTime(s);
  const float w = s.weight;
  // Skipping weight 0, such as a CrossFade target that has not been stepped yet, also keeps Apply
  // from dividing by 0.
  if (w <= 0) return;
  for (std::size_t i = 0; i < s.clip_->curves.size(); ++i) {
    if (!s.bindings_[i].resolved) ResolveBinding(s, i);
    const AnimationState::Binding& b = s.bindings_[i];
    SceneObject* o = b.object.get();
    if (!o) continue;
    const AnimationCurve& c = s.clip_->curves[i];
    Component* comp = b.component.get();
    if (c.target == CurveTarget::Field && !comp) continue;
    const Vec4 v = c.Sample(t);
    // Curves share an entry when they drive the same property of the same object. Operations have
    // neither component nor field, so their names must be compared as well.
    auto it = std::find_if(acc.begin(), acc.end(), [&](const Accum& a) {
      return a.object == o && a.target == c.target && a.component == comp && a.field == b.field &&
             (c.target != CurveTarget::Operation || *a.op == c.member);
    });
    if (it == acc.end()) acc.push_back({o, c.target, comp, b.field, &c.member, c.size, v * w, w});
    else {
      it->sum += v * w;
      it->weight += w;
    }
  }
}

void Animation::Apply(const std::vector<Accum>& acc) {
  for (const Accum& a : acc) {
    // A weighted mean: 10 at weight 0.25 and 20 at 0.75 give 17.5. A clip that is alone on a
    // property applies its full value even at weight 0.1.
    const Vec4 v = a.sum / a.weight;
    Transform& t = a.object->transform();
    switch (a.target) {
      case CurveTarget::Position: t.SetLocalPosition(Vec3(v)); break;
      case CurveTarget::Rotation: t.SetLocalEulerAngles(Vec3(v)); break;
      case CurveTarget::Scale: t.SetLocalScale(Vec3(v)); break;
      case CurveTarget::Operation: a.object->SendMessage(*a.op, Arg(v.x)); break;
      case CurveTarget::Field: {
        ThrowingContext ctx;
        try {
          // Backs the array that FieldValue returns, so it has to live until load is done.
          DataValue items[4];
          a.field->load(a.component, FieldValue(v, a.size, items), ctx);
        } catch (const std::exception& e) {
          log::Warn("animation on '", gameObject().Path(), "': cannot set ", a.component->GetClass().name, ".",
                    a.field->name, ": ", e.what());
        }
        break;
      }
    }
  }
}

void Animation::Sample() {
  EnsureStates();
  // Kept apart from acc_, which Advance may be walking through when an operation it sends calls
  // Sample.
  std::vector<Accum> acc;
  for (auto& s : states_)
    if (s->enabled) Accumulate(*s, acc);
  Apply(acc);
}

void Animation::Advance(float dt) {
  EnsureStates();
  // Scratch buffers are reused frame to frame; a call made from one of our own
  // event receivers gets fresh ones.
  std::vector<Stepped> localStepped;
  std::vector<Accum> localAcc;
  const bool reentered = advancing_;
  std::vector<Stepped>& stepped = reentered ? localStepped : stepped_;
  std::vector<Accum>& acc = reentered ? localAcc : acc_;
  stepped.clear();
  acc.clear();
  // Clips started by an event during this step begin moving next step.
  for (auto& sp : states_) {
    AnimationState& s = *sp;
    if (!s.enabled) continue;
    const float len = s.length();
    const float from = s.time;
    s.time += dt * s.speed;
    Repeat rep = Repeat::None;
    if (s.wrapMode == WrapMode::Loop) rep = Repeat::Loop;
    else if (s.wrapMode == WrapMode::PingPong) rep = Repeat::PingPong;
    Stepped st{&s, s.playId_, CrossedEvents(s.clip_->events, len, rep, from, s.time, s.fresh_), false};
    s.fresh_ = false;
    // Loop, PingPong and ClampForever do not end by themselves; they run until a fade to 0 or a
    // call halts them.
    if (s.wrapMode == WrapMode::Once || s.wrapMode == WrapMode::Default)
      st.ends = s.speed >= 0 ? s.time + kEps >= len : s.time <= kEps;
    if (s.fadeRate_ > 0) {
      // Fades move on even when dt is negative.
      const float step = s.fadeRate_ * std::fabs(dt);
      s.weight = s.weight < s.fadeTarget_ ? std::min(s.fadeTarget_, s.weight + step) : std::max(s.fadeTarget_, s.weight - step);
      // min and max land exactly on the target, so comparing floats with == works here.
      if (s.weight == s.fadeTarget_) {
        s.fadeRate_ = 0;
        if (s.fadeTarget_ <= 0) st.ends = true;
      }
    }
    stepped.push_back(std::move(st));
  }
  if (stepped.empty()) return;

  // Clips that end in this step still count, so their final pose is applied before they are
  // halted.
  for (auto& st : stepped) Accumulate(*st.state, acc);
  Apply(acc);
  bool anyEvents = false;
  for (auto& st : stepped) {
    // Halting before the events go out lets a receiver Play a clip that has just ended and have it
    // start over, rather than be taken as still playing.
    if (st.ends) Halt(*st.state);
    anyEvents = anyEvents || !st.events.empty();
  }
  if (!anyEvents) return;

  // Turns null if a receiver destroys this component; from then on no member may be touched, not
  // even advancing_.
  Ref<Animation> self(this);
  advancing_ = true;
  for (auto& st : stepped) {
    // If the id was 5 at the step, a clip halted above must now show 6 and a running one still 5;
    // anything else means a receiver has stopped, rewound or restarted it, and its remaining
    // events are dropped.
    for (const CrossedEvent& e : st.events) {
      // A receiver may stop or restart this clip, or disable or destroy us.
      if (!self || !isActiveAndEnabled() || st.state->playId_ != st.playId + (st.ends ? 1 : 0)) break;
      // A copy, because the receiver may replace the clip that owns the event while the name is
      // still needed for the warning.
      const std::string function = e.event->function;
      SceneObject* receiver = EventReceiver(gameObject(), *e.event);
      if (!receiver) WarnOnce("event '" + function + "': no object at '" + e.event->target + "'");
      else if (!receiver->SendMessage(function, e.event->arg) && self) WarnOnce("event '" + function + "' has no receiver");
    }
    if (!self) return;
  }
  // Back to the value on entry: a nested call must leave the flag set for the outer loop, whose
  // buffers are still in use.
  advancing_ = reentered;
}

}  // namespace eng
