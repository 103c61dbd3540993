/*
 * Owns the tween records of a world and steps them once per frame. Update advances each record's
 * clock, waits out the delay, lets the driver read its start value, then applies eased progress
 * and runs the callbacks. Ending a tween only marks it done; Compact frees it after the outermost
 * Update, so callbacks may start or kill tweens during a pass. Records are allocated one by one,
 * which keeps references to them valid while the list grows.
 */
#include "platform/animation/tween_system.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/tween.h"

namespace eng {

TweenRecord& TweenStore::Add(std::unique_ptr<TweenDriver> driver, float duration, Object* link) {
  auto r = std::make_unique<TweenRecord>();
  r->id = nextId_++;
  r->driver = std::move(driver);
  r->duration = duration;
  r->ease = defaultEase;
  if (link) {
    r->link.Reset(link);
    r->linked = true;
  }
  TweenRecord& ref = *r;
  byId_[ref.id] = &ref;
  tweens_.push_back(std::move(r));
  return ref;
}

TweenRecord* TweenStore::Find(std::uint64_t id) {
  auto it = byId_.find(id);
  return it == byId_.end() || it->second->done ? nullptr : it->second;
}

void TweenStore::Finish(TweenRecord& r) {
  // Marked before the callback runs, so a Kill from inside it returns at once and OnComplete is
  // not called twice.
  r.done = true;
  if (r.onComplete) {
    auto cb = r.onComplete;  // the callback may replace itself
    cb();
  }
}

void TweenStore::Kill(TweenRecord& r, bool complete) {
  if (r.done) return;
  if (!complete || !r.LinkAlive()) {
    r.done = true;
    return;
  }
  // Completed while still waiting: the driver must read its start value first, as a Yoyo tween may
  // have to end there. OnStart is not called.
  if (!r.started) {
    r.started = true;
    r.driver->Begin();
  }
  // Yoyo with 2 loops goes out and back, so it ends at the start value; with 3, or endless, it
  // ends at the target.
  const bool backAtStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
  r.driver->Apply(backAtStart ? 0.0f : 1.0f);
  Finish(r);
}

int TweenStore::KillLinked(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  // Goes by index because OnComplete may add tweens and reallocate the list; ones it starts on the
  // same target are ended too.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    TweenRecord& r = *tweens_[i];
    if (r.done || !r.linked || r.link.get() != target) continue;
    Kill(r, complete);
    ++n;
  }
  return n;
}

void TweenStore::KillAll() {
  for (auto& r : tweens_) r->done = true;
}

bool TweenStore::IsTweening(const Object* target) const {
  if (!target) return false;
  for (const auto& r : tweens_)
    if (!r->done && r->linked && r->link.get() == target) return true;
  return false;
}

std::size_t TweenStore::activeCount() const {
  std::size_t n = 0;
  for (const auto& r : tweens_)
    if (!r->done && r->LinkAlive()) ++n;
  return n;
}

void TweenStore::Update(float scaledDt, float realDt) {
  ++updating_;
  // Tweens started by a callback during this pass first move next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TweenRecord& r = *tweens_[i];
    if (r.done) continue;
    if (!r.LinkAlive()) {
      r.done = true;  // the target is gone: no setter, no callback
      continue;
    }
    r.elapsed += r.realtime ? realDt : scaledDt;
    if (r.elapsed < r.delay) continue;
    if (!r.started) {
      r.started = true;
      r.driver->Begin();
      if (r.onStart) r.onStart();
      // OnStart may have killed the tween or destroyed its target.
      if (r.done || !r.LinkAlive()) continue;
    }
    const double t = r.elapsed - r.delay;
    bool finished = false;
    double local = 1;
    long long cycle = 0;
    if (r.duration <= 0) {
      finished = true;
    } else {
      const double cycles = t / r.duration;
      // The small margin absorbs rounding at the very end. With duration 2 and 3 loops, t = 5
      // gives cycle 2 at 0.5, and t = 6 finishes in cycle 2 at 1.
      if (r.loops >= 0 && cycles + 1e-9 >= std::max(1, r.loops)) {
        finished = true;
        cycle = std::max(1, r.loops) - 1;
      } else {
        cycle = static_cast<long long>(std::floor(cycles));
        local = cycles - static_cast<double>(cycle);
      }
    }
    if (r.loopType == LoopType::Yoyo && (cycle % 2) == 1) local = 1 - local;
    r.driver->Apply(Evaluate(r.ease, static_cast<float>(local)));
    if (r.onUpdate && !r.done) r.onUpdate();
    if (finished && !r.done && r.LinkAlive()) Finish(r);
    else if (finished) r.done = true;
  }
  --updating_;
  // A callback may call Update again; the inner call must not compact the list the outer one is
  // indexing.
  if (updating_ == 0) Compact();
}

void TweenStore::Compact() {
  std::size_t w = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i]->done) {
      byId_.erase(tweens_[i]->id);
      continue;
    }
    if (w != i) tweens_[w] = std::move(tweens_[i]);
    ++w;
  }
  tweens_.resize(w);
}

// ---------------------------------------------------------------- system

TweenSystem::TweenSystem(World& world) : world_(world), store_(std::make_shared<TweenStore>()) {}

void TweenSystem::OnAfterUpdate() {
  store_->Update(world_.time().deltaTime, world_.time().unscaledDeltaTime);
}

TweenHandle TweenSystem::Start(std::unique_ptr<TweenDriver> driver, float duration, Object* link) {
  TweenRecord& r = store_->Add(std::move(driver), duration, link);
  return TweenHandle(store_, r.id);
}

}  // namespace eng
