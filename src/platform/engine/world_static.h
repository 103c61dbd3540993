#pragma once
// Statics that belong to a run, not to the process: WorldStatic<T>, and its
// common case SingleInstance<T>, the one component of a class that others
// reach through the class (`GameManagerScript::Instance`).
//
// A plain class static (`static inline bool isTime = true;`) lives as long as
// the process. A second world in the same process (the next test, a second run
// of the game) would start with whatever the first one left there, so every
// test would have to reset it by hand and would break the day someone adds
// one more. A WorldStatic is declared the same way, but every World keeps its
// own value: created from the declared initial value the first time that world
// uses it, dropped with the world, untouched by scene loads. A new world
// therefore starts from the declarations, and nothing is ever reset by hand.
//
// Reads and writes go to the current world (World::Current()), like the other
// facades; in(world) names the world instead. Main thread only, like the
// world itself.
//
//   class SlomoTimeManagerScript : public eng::Component {
//     static inline eng::WorldStatic<bool> isTime{true};
//     static inline eng::SingleInstance<SlomoTimeManagerScript> Instance;
//   };
//   void SlomoTimeManagerScript::Awake() { Instance.KeepFirst(this); }
//   if (SlomoTimeManagerScript* s = SlomoTimeManagerScript::Instance) s->DoSlowMotion();
//   SlomoTimeManagerScript::isTime = false;
#include <cstddef>
#include <memory>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace eng {

class World;

namespace world_static {

// What a world holds for one WorldStatic: the value behind a base the world
// can destroy without knowing its type.
struct Value {
  virtual ~Value() = default;
};

// A number for one more WorldStatic. Numbers are only indexes into each
// world's table, handed out on first use, so they carry nothing of a run.
std::size_t NewSlot();
// The world's entry for a slot (empty until that world first uses it).
std::unique_ptr<Value>& Slot(World& world, std::size_t slot);
World* Current();     // null when no world exists
World& CurrentOrDie();  // asserts that a world exists, like World::Current()

// The parts of the single-instance rules that need the whole World.
void KeepAcrossLoads(Component& c);
void RemoveOwnObject(Component& c);

}  // namespace world_static

template <typename T>
class WorldStatic {
 public:
  constexpr WorldStatic() = default;
  constexpr WorldStatic(T initial) : initial_(std::move(initial)) {}  // NOLINT: reads like the static it replaces
  WorldStatic(const WorldStatic&) = delete;
  WorldStatic& operator=(const WorldStatic&) = delete;

  // This world's value, made from the initial value on first use.
  T& in(World& world) const {
    if (slot_ == kNoSlot) slot_ = world_static::NewSlot();
    std::unique_ptr<world_static::Value>& v = world_static::Slot(world, slot_);
    if (!v) v = std::make_unique<Held>(initial_);
    return static_cast<Held&>(*v).value;
  }
  T& get() const { return in(world_static::CurrentOrDie()); }
  operator T&() const { return get(); }
  WorldStatic& operator=(const T& value) {
    get() = value;
    return *this;
  }

 private:
  struct Held : world_static::Value {
    explicit Held(const T& v) : value(v) {}
    T value;
  };
  static constexpr std::size_t kNoSlot = ~std::size_t{0};
  T initial_{};
  mutable std::size_t slot_ = kNoSlot;
};

// The one instance of a component class in a world. Which copy is kept is
// the class's own rule, so it is named where the component claims the place:
// KeepFirst (a later copy leaves the first in place), KeepLatest (a later copy
// takes over), KeepFirstAcrossLoads (the first copy survives every scene
// load; a later copy removes its own scene object). The place reads null once
// its holder is destroyed, so a destroyed instance never has to give it up.
template <typename T>
class SingleInstance {
 public:
  constexpr SingleInstance() = default;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // The instance in the current world; null when there is none (or no world).
  T* get() const {
    World* w = world_static::Current();
    return w ? held_.in(*w).get() : nullptr;
  }
  T* in(World& world) const { return held_.in(world).get(); }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }

  // Takes the place unless another live copy holds it; true when `self` holds it.
  bool KeepFirst(T* self) {
    Ref<T>& held = Place(self);
    if (held && held.get() != self) return false;
    held = self;
    return true;
  }
  void KeepLatest(T* self) { Place(self) = self; }
  // KeepFirst, and the holder's scene object survives scene loads; a later
  // copy removes its own scene object at once. True when `self` holds the place.
  bool KeepFirstAcrossLoads(T* self) {
    const bool kept = KeepFirst(self);
    if (kept)
      world_static::KeepAcrossLoads(*self);
    else
      world_static::RemoveOwnObject(*self);
    return kept;
  }
  // Gives the place up if `self` holds it, for a holder that stops serving
  // before it is gone (its OnDestroy, while the rest of the scene still runs).
  void Release(T* self) {
    Ref<T>& held = Place(self);
    if (held.get() == self) held.Reset();
  }

 private:
  Ref<T>& Place(T* self) { return held_.in(self->gameObject().world()); }
  WorldStatic<Ref<T>> held_;
};

}  // namespace eng
