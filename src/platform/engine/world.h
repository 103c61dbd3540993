#pragma once
// The world: every scene object, the frame loop, routines, delayed calls,
// destruction, scenes and the engine's subsystems. One world is current at a
// time (World::Current()); the facades (Time, Random, SceneManager, ...) use it.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world_static.h"

namespace eng {

class World;

// An engine service that takes part in the frame (physics, navigation,
// animation, input, audio, ...). Created on first use with World::Sys<T>().
// Lower `order` runs first in each phase.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual int order() const { return 0; }
  virtual void OnFrameStart() {}                // before fixed steps (input)
  virtual void OnFixedStep(float dt) {}         // after the components' FixedUpdate
  virtual void OnAfterUpdate() {}               // after Update (agents, animators, tweens)
  virtual void OnLateUpdate() {}                // after LateUpdate
  virtual void OnSceneUnloading(Scene& scene) {}  // before a scene's objects are destroyed
  virtual void OnSceneLoaded(Scene& scene) {}     // after a scene's objects woke
};

class World {
 public:
  explicit World(std::uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();
  // Makes this world the current one (a new world becomes current on creation).
  void MakeCurrent();

  // ---- Time and randomness
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RandomSource& random() { return random_; }
  const RandomSource& random() const { return random_; }

  // Advances one frame by `realDt` real seconds: fixed steps, Update, routines,
  // delayed calls, LateUpdate, destruction, pending scene loads.
  void Step(float realDt);

  // ---- Objects
  // A new, active, empty object in the active scene (under `parent` if given).
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Copies a template or any object with its children and components
  // (references inside the copy point at the copy); the copy is active.
  SceneObject* Instantiate(SceneObject& original, SceneObject* parent = nullptr);
  SceneObject* Instantiate(SceneObject& original, const Vec3& pos, const Quat& rot, SceneObject* parent = nullptr);
  // Destroys at the end of this frame, or after `delay` game seconds.
  void Destroy(SceneObject* obj, float delay = 0);
  void Destroy(Component* c);
  void DestroyImmediate(SceneObject* obj);
  void DontDestroyOnLoad(SceneObject* obj);

  SceneObject* Find(std::string_view path) const;  // by name or "A/B" path, active only
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  // Both answer as a walk over every object in slot order would (the first
  // object with a T, its first T; all of them in that order), but look only
  // at the components of T's classes, which the world keeps listed: game code
  // asks every frame, and most objects (templates among them) have none.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if constexpr (kListedClass<T>) {
      const SceneObject* o = FirstObjectWith(T::StaticClass(), includeInactive);
      return o ? o->GetComponent<T>() : nullptr;
    } else {
      for (const auto& o : objects_) {
        if (!o || o->staged_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (T* t = o->GetComponent<T>()) return t;
      }
      return nullptr;
    }
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    if constexpr (kListedClass<T>) {
      for (const SceneObject* o : ObjectsWith(T::StaticClass(), includeInactive))
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    } else {
      for (const auto& o : objects_) {
        if (!o || o->staged_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
      }
    }
    return out;
  }
  std::size_t objectCount() const { return liveObjects_; }
  template <typename F>
  void ForEachObject(F&& f) const {
    for (const auto& o : objects_)
      if (o && !o->staged_) f(*o);
  }

  // ---- Scenes
  SceneLibrary& scenes() { return library_; }
  Scene& activeScene() { return *active_; }
  const Scene& activeScene() const { return *active_; }
  Scene& dontDestroyScene() { return *ddol_; }
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
  // Whole loads replace every scene (survivors stay); additive adds one.
  // The load takes effect at the end of the frame (at once when no frame is
  // running). Throws SceneLoadError for a missing or bad scene; nothing is loaded then.
  void LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
  // A template asset by name ("enemy" -> templates/enemy.json), loaded once.
  SceneObject* Template(const std::string& name);

  // ---- Systems
  template <typename S>
  S& Sys() {
    if (WorldSystem* cached = CachedSystem(SystemSlot<S>())) return *static_cast<S*>(cached);
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    if (it != systemIndex_.end()) return *static_cast<S*>(CacheSystem(SystemSlot<S>(), it->second));
    auto s = std::make_unique<S>(*this);
    S* raw = s.get();
    AddSystem(std::type_index(typeid(S)), std::move(s));
    CacheSystem(SystemSlot<S>(), raw);
    return *raw;
  }
  template <typename S>
  S* FindSys() const {
    if (WorldSystem* cached = CachedSystem(SystemSlot<S>())) return static_cast<S*>(cached);
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // ---- Routines and delayed calls (used through Component)
  RoutineId StartRoutine(Component& owner, Routine r);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component& owner);
  void Invoke(Component& owner, std::string_view op, float delay, float repeatRate);
  void CancelInvoke(Component& owner, std::string_view op);  // empty op: all
  bool IsInvoking(const Component& owner, std::string_view op) const;
  std::size_t routineCount() const { return routines_.size(); }

  // The process ends with this world: its teardown still runs every hook
  // (OnDisable, OnDestroy) and references to what goes still read null, but
  // the objects' memory is left to the process's exit rather than given back
  // piece by piece (most of a short run's teardown). A sanitized build takes
  // everything apart anyway, so its leak check still sees it all.
  void LeaveObjectsToProcessExit();

  // Internals used by the scene loader and SceneObject.
  SceneObject* NewStagedObject(std::string name);
  // A new staged object under `parent` (null: a root) keeping its local pose,
  // with room for the components and children a loader is about to give it.
  SceneObject* NewStagedObject(std::string name, SceneObject* parent, std::size_t components, std::size_t children);
  void PlaceStaged(const std::vector<SceneObject*>& roots, Scene& scene);
  void DiscardStaged(const std::vector<SceneObject*>& roots);
  void OnActiveChanged(SceneObject& obj, bool nowActive);
  void OnComponentAdded(Component& c);
  void SetComponentEnabled(Component& c, bool enabled);
  bool inFrame() const { return inFrame_; }
  // This world's entry for one WorldStatic (world_static.h).
  std::unique_ptr<world_static::Value>& StaticSlot(std::size_t slot) {
    if (slot >= statics_.size()) statics_.resize(slot + 1);
    return statics_[slot];
  }

 private:
  friend class SceneObject;
  friend class Transform;
  struct DelayedCall {
    Ref<Component> owner;
    std::string op;
    double due = 0;
    float repeat = -1;
    bool cancelled = false;
  };
  struct TimedDestroy {
    double due;
    Ref<SceneObject> obj;
  };

  void AddSystem(std::type_index t, std::unique_ptr<WorldSystem> s);
  // Systems are looked up on every physics query and many hooks: besides the
  // map by type, each system type gets a small number once per process and
  // the world keeps a direct table by it.
  static std::size_t NextSystemSlot();
  template <typename S>
  static std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
  }
  WorldSystem* CachedSystem(std::size_t slot) const { return slot < systemSlots_.size() ? systemSlots_[slot] : nullptr; }
  WorldSystem* CacheSystem(std::size_t slot, WorldSystem* s) {
    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
    return systemSlots_[slot] = s;
  }
  void RunStarts();
  void RunHook(int slot);
  void RunRoutines();
  void RunDelayedCalls();
  void RunDestroys();
  void ResumeRoutine(RoutineState& r);
  void Enlist(Component& c);
  void Delist(Component& c);
  void Wake(Component& c);
  void DestroyNow(SceneObject* obj);
  void DestroyComponentNow(Component* c);
  void ApplyLoad(const std::string& name, LoadMode mode, std::unique_ptr<StagedScene> staged);
  void ApplyPendingLoads();
  Scene& NewScene(const std::string& name);
  void RemoveRoot(SceneObject* obj);
  void AddRoot(SceneObject* obj, Scene& scene);

  // Components by their class (a component counts under its own class only;
  // a query gathers the classes derived from the one asked for).
  template <typename T>
  static constexpr bool kListedClass = [] {
    if constexpr (requires { typename T::Self; }) return std::is_same_v<typename T::Self, T>;
    else return false;
  }();
  void ListComponent(Component& c);
  void UnlistComponent(Component& c);
  void UnlistComponents(SceneObject& o);
  const std::vector<const ClassInfo*>& ClassesDerivedFrom(const ClassInfo& base) const;
  const SceneObject* FirstObjectWith(const ClassInfo& cls, bool includeInactive) const;
  std::vector<const SceneObject*> ObjectsWith(const ClassInfo& cls, bool includeInactive) const;
  std::unordered_map<const ClassInfo*, std::vector<Component*>> byClass_;
  std::size_t classesListed_ = 0;  // grows with every class that gets a list
  struct Derived {
    std::size_t classesListed = static_cast<std::size_t>(-1);
    std::vector<const ClassInfo*> classes;
  };
  mutable std::unordered_map<const ClassInfo*, Derived> derived_;

  // Hooks are running (outside a frame): destruction waits until they return.
  struct Busy {
    explicit Busy(World& w);
    ~Busy();
    World& world;
  };
  int busy_ = 0;

  TimeState time_;
  RandomSource random_;
  double fixedAccumulator_ = 0;
  bool inFrame_ = false;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::size_t> freeIndices_;
  bool leaveObjects_ = false;
  // Frees the slot of an object taken out of the world (kept in memory when
  // the objects are left to the process's exit).
  void Drop(std::size_t index);
  std::size_t liveObjects_ = 0;

  // Per-frame hook lists (Update, LateUpdate, FixedUpdate); null entries are
  // compacted at the end of each frame.
  std::vector<Component*> hooks_[3];
  bool hooksDirty_[3] = {false, false, false};
  std::vector<Ref<Component>> pendingStart_;

  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::uint64_t nextRoutineId_ = 1;
  std::vector<DelayedCall> delayed_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<TimedDestroy> timedDestroys_;

  SceneLibrary library_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* ddol_ = nullptr;
  std::unique_ptr<Scene> templates_;
  std::unordered_map<std::string, SceneObject*> templateObjects_;
  int nextSceneHandle_ = 1;
  struct PendingLoad {
    std::string name;
    LoadMode mode;
    std::unique_ptr<StagedScene> staged;
    std::shared_ptr<AsyncLoad> op;
  };
  std::vector<PendingLoad> pendingLoads_;
  std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;

  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::unordered_map<std::type_index, WorldSystem*> systemIndex_;
  std::vector<WorldSystem*> systemSlots_;

  // The values of the WorldStatics this world has used, by slot.
  std::vector<std::unique_ptr<world_static::Value>> statics_;

  World* previous_ = nullptr;
};

// Facades for game code.
inline World& CurrentWorld() { return World::Current(); }
SceneObject* Instantiate(SceneObject& original, SceneObject* parent = nullptr);
SceneObject* Instantiate(SceneObject& original, const Vec3& pos, const Quat& rot, SceneObject* parent = nullptr);
void Destroy(SceneObject* obj, float delay = 0);
void Destroy(Component* c);
void DontDestroyOnLoad(SceneObject* obj);
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current().FindObjectsOfType<T>(includeInactive);
}

struct SceneManager {
  static void LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
  static std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
  static const std::string& ActiveSceneName();
};

}  // namespace eng
