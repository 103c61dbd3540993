#pragma once
// The tween runner: every live tween of a world, stepped once per frame after
// Update (after the animation system), on game time or, for real-time
// tweens, on real time. A tween linked to an object dies with it, silently:
// its setter and callbacks are never called again. See tween.h for the
// facade game code uses.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/animation/ease.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace eng {

enum class LoopType { Restart, Yoyo };

// What a tween changes: Begin runs once the delay is over (a tween towards a
// target reads its start value there), Apply with eased progress (may overshoot 0..1).
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  virtual void Begin() {}
  virtual void Apply(float k) = 0;
};

struct TweenRecord {
  std::uint64_t id = 0;
  std::unique_ptr<TweenDriver> driver;
  Ref<Object> link;
  bool linked = false;
  float duration = 0;
  float delay = 0;
  double elapsed = 0;  // including the delay
  int loops = 1;       // -1: for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool realtime = false;
  bool started = false;
  bool done = false;
  std::function<void()> onStart, onUpdate, onComplete;

  bool LinkAlive() const { return !linked || link.get() != nullptr; }
};

class TweenStore {
 public:
  TweenRecord& Add(std::unique_ptr<TweenDriver> driver, float duration, Object* link);
  TweenRecord* Find(std::uint64_t id);
  void Update(float scaledDt, float realDt);
  // Ends a tween; `complete` first jumps it to its end and calls OnComplete.
  void Kill(TweenRecord& r, bool complete);
  int KillLinked(const Object* target, bool complete);
  void KillAll();
  bool IsTweening(const Object* target) const;
  std::size_t activeCount() const;

  Ease defaultEase = Ease::OutQuad;

 private:
  void Finish(TweenRecord& r);
  void Compact();

  std::vector<std::unique_ptr<TweenRecord>> tweens_;
  std::unordered_map<std::uint64_t, TweenRecord*> byId_;
  std::uint64_t nextId_ = 1;
  int updating_ = 0;
};

class TweenHandle;

class TweenSystem : public WorldSystem {
 public:
  explicit TweenSystem(World& world);
  int order() const override { return 110; }
  void OnAfterUpdate() override;

  TweenHandle Start(std::unique_ptr<TweenDriver> driver, float duration, Object* link);
  TweenStore& store() { return *store_; }

 private:
  World& world_;
  std::shared_ptr<TweenStore> store_;
};

}  // namespace eng
