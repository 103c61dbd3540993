/*
 * Passes handle calls on to tween records and turns the object helpers into generic value tweens.
 * New tweens go to the TweenSystem of the linked object's world, which answers with a handle made
 * of a weak store pointer and an id. Setters look the record up afresh each time, so a handle left
 * over from an ended tween does nothing. Options chained right after creation still count, because
 * the tween first moves in a later step of the store.
 */
#include "platform/animation/tween.h"

#include "platform/engine/world.h"

namespace eng {

// ---------------------------------------------------------------- handle

TweenRecord* TweenHandle::Rec() const {
  // The lock ends on return, so the pointer is for immediate use only and must not be kept across
  // frames.
  auto s = store_.lock();
  return s ? s->Find(id_) : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
  if (TweenRecord* r = Rec()) r->ease = e;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (TweenRecord* r = Rec()) r->delay = seconds;
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (TweenRecord* r = Rec()) {
    // Any negative count is stored as -1, endless; 0 is kept and Update plays it once.
    r->loops = loops < 0 ? -1 : loops;
    r->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetRealtime(bool realtime) {
  if (TweenRecord* r = Rec()) r->realtime = realtime;
  return *this;
}
TweenHandle& TweenHandle::SetLink(Object* target) {
  if (TweenRecord* r = Rec()) {
    r->link.Reset(target);
    // Kept beside the reference to tell two nulls apart: flag set means the target died, flag
    // clear means the tween has no target.
    r->linked = target != nullptr;
  }
  return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> f) {
  if (TweenRecord* r = Rec()) r->onStart = std::move(f);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> f) {
  if (TweenRecord* r = Rec()) r->onUpdate = std::move(f);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
  if (TweenRecord* r = Rec()) r->onComplete = std::move(f);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  // Held for the whole call, since completing runs callbacks that could release the store's owner.
  auto s = store_.lock();
  if (!s) return;
  if (TweenRecord* r = s->Find(id_)) s->Kill(*r, complete);
}

bool TweenHandle::IsActive() const {
  TweenRecord* r = Rec();
  // A record whose target died stays in the store until the next Update, so the link is checked
  // too.
  return r && r->LinkAlive();
}

float TweenHandle::Elapsed() const {
  TweenRecord* r = Rec();
  return r ? static_cast<float>(r->elapsed) : 0.0f;
}

// ---------------------------------------------------------------- facade

namespace {
// Null, or an Object that is neither scene object nor component, falls back to the current world.
// Kill and IsTweening also resolve here, so they search the store Start would pick for that
// target.
TweenSystem& SystemOf(Object* link) {
  if (auto* o = dynamic_cast<SceneObject*>(link)) return o->world().Sys<TweenSystem>();
  if (auto* c = dynamic_cast<Component*>(link)) return c->gameObject().world().Sys<TweenSystem>();
  return World::Current().Sys<TweenSystem>();
}

template <typename T, typename Get, typename Set>
TweenHandle ObjectTween(SceneObject& obj, const T& to, float duration, Get get, Set set) {
  Ref<SceneObject> ref(&obj);
  return Tween::To<T>(
      [ref, get]() -> T {
        SceneObject* o = ref.get();
        return o ? get(o->transform()) : T{};
      },
      [ref, set](T v) {
        if (SceneObject* o = ref.get()) set(o->transform(), v);
      },
      to, duration, &obj);
}
}  // namespace

TweenHandle Tween::Start(std::unique_ptr<TweenDriver> driver, float duration, Object* link) {
  return SystemOf(link).Start(std::move(driver), duration, link);
}

TweenHandle Tween::Move(SceneObject& obj, const Vec3& to, float duration) {
  return ObjectTween<Vec3>(
      obj, to, duration, [](Transform& t) { return t.position(); }, [](Transform& t, Vec3 v) { t.SetPosition(v); });
}
TweenHandle Tween::LocalMove(SceneObject& obj, const Vec3& to, float duration) {
  return ObjectTween<Vec3>(
      obj, to, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
}
TweenHandle Tween::Scale(SceneObject& obj, const Vec3& to, float duration) {
  return ObjectTween<Vec3>(
      obj, to, duration, [](Transform& t) { return t.localScale(); }, [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
}
// Slerp takes the shorter arc: from no rotation to 270 degrees about an axis, the object turns 90
// degrees the other way.
TweenHandle Tween::Rotate(SceneObject& obj, const Quat& to, float duration) {
  return ObjectTween<Quat>(
      obj, to, duration, [](Transform& t) { return t.rotation(); }, [](Transform& t, Quat q) { t.SetRotation(q); });
}
TweenHandle Tween::LocalRotate(SceneObject& obj, const Quat& to, float duration) {
  return ObjectTween<Quat>(
      obj, to, duration, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, Quat q) { t.SetLocalRotation(q); });
}

TweenHandle Tween::Delay(float seconds, std::function<void()> callback, Object* link) {
  // A zero-length tween finishes in the first pass that reaches its delay: for 0.5 s and frames of
  // 0.2 s that is the third, at 0.6 s.
  TweenHandle h = Value<float>(0, 1, 0, [](float) {}, link);
  h.SetDelay(seconds).OnComplete(std::move(callback));
  return h;
}

int Tween::Kill(Object* target, bool complete) {
  if (!target) return 0;
  return SystemOf(target).store().KillLinked(target, complete);
}
void Tween::KillAll() { World::Current().Sys<TweenSystem>().store().KillAll(); }
bool Tween::IsTweening(Object* target) { return target && SystemOf(target).store().IsTweening(target); }
std::size_t Tween::activeCount() { return World::Current().Sys<TweenSystem>().store().activeCount(); }
void Tween::SetDefaultEase(Ease e) { World::Current().Sys<TweenSystem>().store().defaultEase = e; }

}  // namespace eng
