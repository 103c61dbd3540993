/*
 * Owns the objects, components, systems and scenes of one world and drives them frame by frame.
 * Instantiated and library-built objects are staged first, out of reach of finds and hooks, and
 * then placed in a scene, where activation wakes their components and lists them for the frame
 * hooks. Step runs fixed steps, updates, routines, delayed calls and late updates in that order.
 * Destroy calls made during a frame or inside a Busy scope are queued until its end, and scene
 * loads asked for in a frame come after them. As hooks may change nearly anything, loops here go
 * by index, over copies or through Ref handles.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/log.h"
#include "platform/engine/scene_file.h"

namespace eng {
namespace {
World* g_current = nullptr;
constexpr int kSlotUpdate = 0, kSlotLate = 1, kSlotFixed = 2;
// Indexed by the slot constants above, so the order of both must agree.
constexpr unsigned kSlotBits[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
// Systems run over a copy of the list: a hook they call (a UI click handler,
// say) may create another system, which would otherwise invalidate the loop.
// The copy lives on the stack (a world has a dozen or so systems), so the
// four passes of every frame allocate nothing.
class SystemsSnapshot {
 public:
  // Holds bare pointers in the order of the list. A system added during a pass is first reached by
  // the next pass.
  explicit SystemsSnapshot(const std::vector<std::unique_ptr<WorldSystem>>& systems) : n_(systems.size()) {
    if (n_ > kInline) heap_.resize(n_);
    WorldSystem** out = begin();
    for (std::size_t i = 0; i < n_; ++i) out[i] = systems[i].get();
  }
  // Picks the buffer by n_, so heap_ must have its size before the constructor calls this: 32
  // systems still fit inline, 33 go to the heap.
  WorldSystem** begin() { return n_ > kInline ? heap_.data() : inline_; }
  WorldSystem** end() { return begin() + n_; }

 private:
  static constexpr std::size_t kInline = 32;
  std::size_t n_;
  WorldSystem* inline_[kInline];
  std::vector<WorldSystem*> heap_;
};
}  // namespace

World::Busy::Busy(World& w) : world(w) { ++world.busy_; }
World::Busy::~Busy() {
  // Only the outermost scope outside a frame carries out the queued destroys; within Step they
  // wait for its own RunDestroys. DestroyNow opens a scope too, so this can run inside
  // RunDestroys, which has by then moved its queues aside and leaves only new requests here.
  if (--world.busy_ == 0 && !world.inFrame_) world.RunDestroys();
}

World::World(std::uint64_t seed) : random_(seed) {
  // Worlds nest: the destructor makes this one current again if the new world still is.
  previous_ = g_current;
  g_current = this;
  library_.SetAssetRoot(DefaultAssetRoot());
  scenes_.push_back(std::make_unique<Scene>());
  active_ = scenes_.back().get();
  active_->name = "Untitled";
  active_->handle = nextSceneHandle_++;
  // Kept apart because a Single load removes the other scenes and leaves this one with its
  // objects.
  ddol_ = scenes_.emplace_back(std::make_unique<Scene>()).get();
  ddol_->name = "DontDestroyOnLoad";
  ddol_->handle = -1;
  templates_ = std::make_unique<Scene>();
  templates_->name = "Templates";
}

World::~World() {
  // Tear down without calling hooks into half-destroyed systems: destroy
  // objects first (their hooks may still use systems), then systems.
  inFrame_ = false;
  // A hook may destroy another root meanwhile (a component removing an object
  // it created): skip roots that are gone by the time their turn comes.
  for (auto& s : scenes_) {
    const std::vector<Ref<SceneObject>> roots(s->roots.begin(), s->roots.end());
    for (const Ref<SceneObject>& r : roots)
      if (SceneObject* o = r.get()) DestroyNow(o);
  }
  // Templates are never in play: with the objects left to the exit nothing
  // is left to do for them.
  if (!leaveObjects_)
    for (auto& [name, obj] : templateObjects_) (void)name, DiscardStaged({obj});
  // A coroutine handle does not own its frame, so frames still alive are destroyed by hand.
  for (auto& r : routines_)
    if (r->root) r->root.destroy();
  routines_.clear();
  // The class lists point to components that objects_ owns, so they are emptied first.
  byClass_.clear();
  objects_.clear();
  systems_.clear();
  // If another world was made current meanwhile, it stays so.
  if (g_current == this) g_current = previous_;
}

World& World::Current() {
  // A precondition rather than a check for callers, since assert is gone where NDEBUG is defined.
  // Code that may run without a world asks CurrentOrNull.
  assert(g_current && "no current world");
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }
void World::MakeCurrent() { g_current = this; }

std::size_t World::NextSystemSlot() {
  // One counter for the whole process, shared by all worlds, so no number is given out twice.
  static std::size_t next = 0;
  return next++;
}

void World::AddSystem(std::type_index t, std::unique_ptr<WorldSystem> s) {
  // The pointer is taken before the move below and stays valid, because sorting moves the
  // unique_ptrs and not the systems themselves.
  systemIndex_[t] = s.get();
  systems_.push_back(std::move(s));
  // Stable, so systems of equal order keep the order they were added in: A(0), B(10), C(0) becomes
  // A, C, B.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// ---------------------------------------------------------------- objects

SceneObject* World::NewStagedObject(std::string name) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  obj->staged_ = true;
  SceneObject* raw = obj.get();
  // Free slots are reused last in, first out: after 4 and then 7 were freed, the next object gets
  // 7. An index therefore tells the place in objects_, not the age of the object.
  if (!freeIndices_.empty()) {
    raw->index_ = freeIndices_.back();
    freeIndices_.pop_back();
    objects_[raw->index_] = std::move(obj);
  } else {
    raw->index_ = objects_.size();
    objects_.push_back(std::move(obj));
  }
  ++liveObjects_;
  return raw;
}

SceneObject* World::NewStagedObject(std::string name, SceneObject* parent, std::size_t components,
                                    std::size_t children) {
  SceneObject* o = NewStagedObject(std::move(name));
  // The counts only reserve space, so the lists need not regrow while the caller fills them; other
  // numbers of components or children work too.
  o->components_.reserve(components);
  o->transform_.children_.reserve(children);
  if (parent) {
    // What SetParent does for a new staged object that keeps its local pose.
    o->transform_.parent_ = parent;
    parent->transform_.children_.push_back(o);
    o->transform_.MarkDirty();
  }
  return o;
}

// Objects dropped from now on are not freed, as the process is about to end. Under
// AddressSanitizer they are freed all the same, or its leak check would report them. The test for
// __has_feature stands on its own line because a preprocessor without it could not parse the call.
void World::LeaveObjectsToProcessExit() {
#if defined(__SANITIZE_ADDRESS__)
  leaveObjects_ = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  leaveObjects_ = false;
#else
  leaveObjects_ = true;
#endif
#else
  leaveObjects_ = true;
#endif
}

void World::Drop(std::size_t index) {
  if (leaveObjects_) {
    // release() gives the object up without running its destructor; Retire is called on the
    // components and the object in its place.
    SceneObject* o = objects_[index].release();
    for (const auto& c : o->components_) c->Retire();
    o->Retire();
  } else {
    objects_[index].reset();
  }
  // The slot now holds null until it is reused, which is why loops over objects_ test each entry.
  freeIndices_.push_back(index);
  --liveObjects_;
}

void World::PlaceStaged(const std::vector<SceneObject*>& roots, Scene& scene) {
  // A Destroy called by a hook waits until the loops below are done with the bare pointers.
  Busy busy(*this);
  std::function<void(SceneObject&)> unstage = [&](SceneObject& o) {
    o.staged_ = false;
    o.scene_ = &scene;
    for (SceneObject* c : o.transform_.children_) unstage(*c);
  };
  // The whole set is unstaged and given its scene before the first object is activated, so an
  // Awake in the first root can already find objects of the last.
  for (SceneObject* r : roots) {
    unstage(*r);
    if (!r->transform_.parent_) AddRoot(r, scene);
  }
  for (SceneObject* r : roots) {
    SceneObject* p = r->transform_.parent_;
    r->RefreshActive(p ? p->activeInHierarchy_ : true);
  }
}

void World::DiscardStaged(const std::vector<SceneObject*>& roots) {
  for (SceneObject* r : roots) {
    if (!r) continue;
    // Goes over a copy of the child list and drops children before their parent. No hooks are
    // called, as staged components have not been woken.
    for (SceneObject* c : std::vector<SceneObject*>(r->transform().children())) DiscardStaged({c});
    UnlistComponents(*r);
    Drop(r->index_);
  }
}

void World::ListComponent(Component& c) {
  auto [it, fresh] = byClass_.try_emplace(&c.GetClass());
  // Counts the classes seen so far; ClassesDerivedFrom compares this number to tell whether its
  // remembered answer is still complete.
  if (fresh) ++classesListed_;
  c.classSlot_ = it->second.size();
  it->second.push_back(&c);
}

void World::UnlistComponent(Component& c) {
  auto it = byClass_.find(&c.GetClass());
  if (it == byClass_.end()) return;
  std::vector<Component*>& list = it->second;
  const std::size_t i = c.classSlot_;
  // Covers a component that is in no list: after removal its slot is the largest size_t, beyond
  // the end of any list.
  if (i >= list.size() || list[i] != &c) return;
  // The last entry fills the gap, so removal takes the same time at any length: taking A out of
  // [A, B, C] leaves [C, B]. If the component is itself the last, these lines write to it, so its
  // slot must be reset after them.
  list[i] = list.back();
  list[i]->classSlot_ = i;
  list.pop_back();
  c.classSlot_ = static_cast<std::size_t>(-1);
}

void World::UnlistComponents(SceneObject& o) {
  for (const auto& c : o.components_) UnlistComponent(*c);
}

const std::vector<const ClassInfo*>& World::ClassesDerivedFrom(const ClassInfo& base) const {
  Derived& d = derived_[&base];
  // Rebuilt only after a class was listed for the first time. An emptied list stays in byClass_,
  // so the callers' find() for these classes hits even when no component is left.
  if (d.classesListed != classesListed_) {
    d.classes.clear();
    for (const auto& [cls, list] : byClass_)
      if (cls->IsA(base)) d.classes.push_back(cls);
    d.classesListed = classesListed_;
  }
  return d.classes;
}

const SceneObject* World::FirstObjectWith(const ClassInfo& cls, bool includeInactive) const {
  const SceneObject* first = nullptr;
  for (const ClassInfo* c : ClassesDerivedFrom(cls))
    for (const Component* comp : byClass_.find(c)->second) {
      const SceneObject* o = comp->owner_;
      if (o->staged_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      // Removal shuffles the class lists, so the lowest index is looked for explicitly; the answer
      // does not depend on the order of a list.
      if (!first || o->index_ < first->index_) first = o;
    }
  return first;
}

std::vector<const SceneObject*> World::ObjectsWith(const ClassInfo& cls, bool includeInactive) const {
  std::vector<const SceneObject*> out;
  for (const ClassInfo* c : ClassesDerivedFrom(cls))
    for (const Component* comp : byClass_.find(c)->second) {
      const SceneObject* o = comp->owner_;
      if (!o->staged_ && (includeInactive || o->activeInHierarchy_)) out.push_back(o);
    }
  // Sorting gives a repeatable order and puts equal pointers side by side for unique: an object
  // with two matching components would otherwise appear twice.
  std::sort(out.begin(), out.end(), [](const SceneObject* a, const SceneObject* b) { return a->index_ < b->index_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  SceneObject* o = NewStagedObject(std::move(name));
  o->staged_ = false;
  o->scene_ = parent ? parent->scene_ : active_;
  if (parent) {
    o->transform_.parent_ = parent;
    // The new transform has a fresh stamp from its constructor, so moving the epoch is enough for
    // readers to see the link.
    Transform::HierarchyChanged();
    parent->transform_.children_.push_back(o);
    // Taken over directly, without activation hooks; components added afterwards are woken by
    // OnComponentAdded.
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    AddRoot(o, *active_);
    o->activeInHierarchy_ = true;
  }
  return o;
}

void World::AddRoot(SceneObject* obj, Scene& scene) {
  obj->scene_ = &scene;
  scene.roots.push_back(obj);
}

void World::RemoveRoot(SceneObject* obj) {
  if (!obj->scene_) return;
  auto& r = obj->scene_->roots;
  r.erase(std::remove(r.begin(), r.end(), obj), r.end());
}

void World::DontDestroyOnLoad(SceneObject* obj) {
  if (!obj) return;
  // Only roots stand in a scene's list, so asking for a child keeps its whole tree.
  if (obj->transform().parent()) obj = obj->transform().root();
  if (obj->scene_ == ddol_ || obj->staged_) return;
  RemoveRoot(obj);
  std::vector<SceneObject*> stack{obj};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Each descendant holds its own scene pointer and has to follow. No hook runs, since the
    // active state is unchanged.
    o->scene_ = ddol_;
    for (SceneObject* c : o->transform().children()) stack.push_back(c);
  }
  ddol_->roots.push_back(obj);
}

namespace {
class MapRemapper : public Remapper {
 public:
  std::unordered_map<const Object*, Object*> map;
  Object* Map(Object* o) const override {
    auto it = map.find(o);
    // What is not in the map lies outside the copied tree and stays shared: a copied part still
    // refers to the same outside object, but to the new copy of its sibling.
    return it == map.end() ? o : it->second;
  }
};
}  // namespace

// Copies in two passes: first all objects and components, then the fields, because a field may
// refer to something that comes later in the tree. The copy stays staged meanwhile, so hooks first
// run on a complete one.
SceneObject* World::Instantiate(SceneObject& original, SceneObject* parent) {
  MapRemapper remap;
  std::vector<std::pair<Component*, Component*>> pairs;
  std::function<SceneObject*(SceneObject&, SceneObject*)> copy = [&](SceneObject& src, SceneObject* dstParent) {
    SceneObject* o = NewStagedObject(src.name_);
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->activeSelf_ = src.activeSelf_;
    o->transform_.localPos_ = src.transform_.localPos_;
    o->transform_.localRot_ = src.transform_.localRot_;
    o->transform_.localScale_ = src.transform_.localScale_;
    // The pose was written past the setters, so the epoch has to be moved here.
    Transform::HierarchyChanged();
    if (dstParent) {
      o->transform_.parent_ = dstParent;
      Transform::HierarchyChanged();
      dstParent->transform_.children_.push_back(o);
    }
    remap.map[&src] = o;
    for (const auto& c : src.components_) {
      const ClassInfo& cls = c->GetClass();
      // A class without a create function cannot be copied; the clone goes without that component.
      if (!cls.create) continue;
      auto nc = cls.create();
      nc->owner_ = o;
      nc->enabled_ = c->enabled_;
      remap.map[c.get()] = nc.get();
      pairs.emplace_back(c.get(), nc.get());
      o->components_.push_back(std::move(nc));
      ListComponent(*o->components_.back());
    }
    for (SceneObject* ch : src.transform_.children_) copy(*ch, o);
    return o;
  };
  SceneObject* root = copy(original, nullptr);
  // A clone that leaves its parent takes over the world pose and so appears in the same place:
  // local (1,0,0) under a plain parent at (10,0,0) becomes (11,0,0). Given a new parent, it keeps
  // the local pose instead.
  if (original.transform().parent() && !parent) {
    root->transform_.localPos_ = original.transform().position();
    root->transform_.localRot_ = original.transform().rotation();
    root->transform_.localScale_ = original.transform().lossyScale();
    Transform::HierarchyChanged();
  }
  root->name_ = original.name_ + "(Clone)";
  for (auto& [src, dst] : pairs)
    for (const FieldInfo& f : src->GetClass().fields) f.copy(src, dst, remap);
  if (parent) {
    root->transform_.parent_ = parent;
    Transform::HierarchyChanged();
    parent->transform_.children_.push_back(root);
    PlaceStaged({root}, parent->scene_ ? *parent->scene_ : *active_);
  } else {
    PlaceStaged({root}, *active_);
  }
  return root;
}

SceneObject* World::Instantiate(SceneObject& original, const Vec3& pos, const Quat& rot, SceneObject* parent) {
  // Pose first, so hooks see it: copy staged, then place.
  const bool wasActive = original.activeSelf_;
  SceneObject* o = nullptr;
  {
    // Build inactive so Awake/OnEnable wait for the pose.
    original.activeSelf_ = false;
    o = Instantiate(original, parent);
    // Put back right after the copy has taken the false, so the original is left as it was.
    original.activeSelf_ = wasActive;
  }
  // World values even under a parent; the scale stays as the copy set it.
  o->transform().SetPosition(pos);
  o->transform().SetRotation(rot);
  // The waiting hooks run here, with the pose in place. A clone of an inactive original stays
  // inactive.
  o->SetActive(wasActive);
  return o;
}

void World::Destroy(SceneObject* obj, float delay) {
  if (!obj || obj->pendingDestroy_) return;
  if (delay > 0) {
    // Counts in game time: at 10 with a delay of 2.5 it falls due at 12.5, and a time scale of 0
    // puts it off. The object is not marked yet, so it can still be found, or destroyed earlier,
    // which leaves the Ref empty.
    timedDestroys_.push_back({time_.time + delay, Ref<SceneObject>(obj)});
    return;
  }
  // Marked at once although it may go later: its frame hooks stop, finds by tag skip it and a
  // second Destroy returns early.
  obj->pendingDestroy_ = true;
  if (inFrame_ || busy_ > 0) destroyQueue_.emplace_back(obj);
  else DestroyNow(obj);
}

void World::Destroy(Component* c) {
  if (!c) return;
  // Components carry no mark, so one may be queued twice; the second Ref is empty when its turn
  // comes.
  if (inFrame_ || busy_ > 0) componentDestroyQueue_.emplace_back(c);
  else DestroyComponentNow(c);
}

void World::DestroyImmediate(SceneObject* obj) {
  if (obj) DestroyNow(obj);
}

void World::DestroyComponentNow(Component* c) {
  SceneObject& o = *c->owner_;
  if (c->listed_) {
    c->OnDisable();
    Delist(*c);
  }
  // Routines hold a bare pointer to their owner, so they have to end before it does.
  StopRoutines(*c);
  if (c->awoken_) c->OnDestroy();
  UnlistComponent(*c);
  auto& v = o.components_;
  // components_ owns the component, so this frees it. The class list must have let go of it
  // before, and c may not be used afterwards.
  v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
}

void World::DestroyNow(SceneObject* obj) {
  if (!obj) return;
  if (obj->staged_) {
    DiscardStaged({obj});
    return;
  }
  // Destroy calls made by the hooks below queue up until this tree is gone.
  Busy busy(*this);
  obj->pendingDestroy_ = true;
  // Detach from the hierarchy first so nothing finds it during its own hooks.
  if (SceneObject* p = obj->transform_.parent_) {
    auto& sib = p->transform_.children_;
    sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
    obj->transform_.parent_ = nullptr;
    Transform::HierarchyChanged();
  } else {
    RemoveRoot(obj);
  }
  std::vector<SceneObject*> all;
  std::vector<SceneObject*> stack{obj};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    all.push_back(o);
    o->pendingDestroy_ = true;
    // Pushed in reverse so that the first child is popped first: a root with A (child A1) and B
    // gives root, A, A1, B.
    for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it) stack.push_back(*it);
  }
  // The whole tree goes through disabling before the first OnDestroy runs, and nothing is freed
  // until all of them have run, so these hooks can still reach other objects of the tree.
  for (SceneObject* o : all) {
    for (auto& c : o->components_) {
      if (c->listed_) {
        c->OnDisable();
        Delist(*c);
      }
      if (c->routineCount_ > 0) StopRoutines(*c);
    }
    o->activeInHierarchy_ = false;
  }
  for (SceneObject* o : all)
    for (auto& c : o->components_)
      if (c->awoken_) {
        // Cleared before the call, so OnDestroy cannot run twice for one component.
        c->awoken_ = false;
        c->OnDestroy();
      }
  // Backwards through the list, so children are freed before their parents.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    UnlistComponents(**it);
    Drop((*it)->index_);
  }
}

SceneObject* World::Find(std::string_view path) const {
  // "/Gun" matches roots only, "Player/Gun" starts at a root named Player, and a plain "Gun" tries
  // the roots first and then any active object.
  const bool absolute = !path.empty() && path[0] == '/';
  if (absolute) path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& s : scenes_) {
    for (SceneObject* r : s->roots) {
      if (!r->activeInHierarchy_) continue;
      if (slash == std::string_view::npos) {
        if (r->name_ == first) return r;
      } else if (r->name_ == first) {
        // If the rest of the path is missing or inactive here, the search goes on to the next root
        // of the same name.
        if (SceneObject* f = r->transform().Find(path.substr(slash + 1)); f && f->activeInHierarchy_) return f;
      }
    }
  }
  if (absolute || slash != std::string_view::npos) return nullptr;
  // Goes in slot order, so of several objects with this name the one with the lowest index is
  // returned.
  for (const auto& o : objects_)
    if (o && !o->staged_ && o->activeInHierarchy_ && o->name_ == first) return o.get();
  return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && !o->staged_ && o->activeInHierarchy_ && !o->pendingDestroy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o && !o->staged_ && o->activeInHierarchy_ && !o->pendingDestroy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- lifecycle

void World::OnComponentAdded(Component& c) {
  SceneObject& o = *c.owner_;
  // On a staged or inactive object the component waits for OnActiveChanged to wake it.
  if (o.staged_ || !o.activeInHierarchy_) return;
  Busy busy(*this);
  Wake(c);
  // Asked after Wake on purpose: Awake may have disabled the component, switched the object off or
  // already got it listed.
  if (c.enabled_ && !c.listed_ && c.owner_->activeInHierarchy_) {
    Enlist(c);
    c.OnEnable();
  }
}

void World::Wake(Component& c) {
  if (c.awoken_) return;
  // Set before the call, so a nested activation from Awake does not wake it again.
  c.awoken_ = true;
  c.Awake();
}

void World::OnActiveChanged(SceneObject& obj, bool nowActive) {
  Busy busy(*this);
  if (nowActive) {
    // Awake every component of the object, then enable them.
    for (std::size_t i = 0; i < obj.components_.size(); ++i) Wake(*obj.components_[i]);
    // By index, because a hook may add components and make the vector regrow; the components
    // themselves stay where they are.
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
      Component& c = *obj.components_[i];
      // An earlier OnEnable may have switched the object off or destroyed it; the remaining
      // components are then not enabled.
      if (!obj.activeInHierarchy_ || obj.pendingDestroy_) break;
      if (c.enabled_ && !c.listed_) {
        Enlist(c);
        c.OnEnable();
      }
    }
  } else {
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
      Component& c = *obj.components_[i];
      if (c.listed_) {
        Delist(c);
        c.OnDisable();
      }
      // Deactivating the object ends its routines. Disabling a single component in
      // SetComponentEnabled does not.
      if (c.routineCount_ > 0) StopRoutines(c);
    }
  }
}

void World::SetComponentEnabled(Component& c, bool enabled) {
  // Stored even on an inactive object, where it takes effect at the next activation.
  c.enabled_ = enabled;
  if (!c.owner_->activeInHierarchy_ || c.owner_->staged_) return;
  Busy busy(*this);
  if (enabled && !c.listed_) {
    Wake(c);
    Enlist(c);
    c.OnEnable();
  } else if (!enabled && c.listed_) {
    Delist(c);
    c.OnDisable();
  }
}

void World::Enlist(Component& c) {
  c.listed_ = true;
  const unsigned hooks = c.GetClass().hooks;
  for (int s = 0; s < 3; ++s) {
    if (!(hooks & kSlotBits[s])) continue;
    // The place is remembered so that Delist can clear it without searching.
    c.hookSlot_[s] = static_cast<int>(hooks_[s].size());
    hooks_[s].push_back(&c);
  }
  // Start is queued once, however often the component is switched off and on before its turn.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
  }
}

void World::Delist(Component& c) {
  c.listed_ = false;
  for (int s = 0; s < 3; ++s) {
    if (c.hookSlot_[s] >= 0) {
      // Cleared instead of erased, so a RunHook pass under way keeps its indices. Step closes the
      // gaps at the end of the frame.
      hooks_[s][static_cast<std::size_t>(c.hookSlot_[s])] = nullptr;
      c.hookSlot_[s] = -1;
      hooksDirty_[s] = true;
    }
  }
}

void World::RunStarts() {
  // Starts may enable further components, which land in the fresh pendingStart_ and still start in
  // this call, before the next hook pass.
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared even if Start is then skipped: a component disabled before its turn is queued
      // again by its next Enlist.
      c->startQueued_ = false;
      if (c->started_ || !c->listed_ || c->owner_->pendingDestroy_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void World::RunHook(int slot) {
  auto& list = hooks_[slot];
  // Fixed at the beginning, so components listed during the pass wait for the next one. Each entry
  // is read anew because the vector may regrow.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || c->owner_->pendingDestroy_) continue;
    switch (slot) {
      case kSlotUpdate: c->Update(); break;
      case kSlotLate: c->LateUpdate(); break;
      default: c->FixedUpdate(); break;
    }
  }
}

// ---------------------------------------------------------------- frame

void World::Step(float realDt) {
  if (realDt < 0) realDt = 0;
  inFrame_ = true;
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDt;
  time_.unscaledTime += realDt;
  // Capped first, scaled second: a frame of 1 s with the default cap of 1/3 and a scale of 2 adds
  // about 0.67 game seconds, while unscaledTime gets the full second.
  const float dt = std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;

  // The temporary snapshot lives until the loop ends, as range-for binds it to a reference.
  for (WorldSystem* s : SystemsSnapshot(systems_)) s->OnFrameStart();

  RunStarts();
  fixedAccumulator_ += dt;
  const double fixedDt = time_.fixedDeltaTime;
  // A frame of 0.05 with steps of 0.02 runs two and carries about 0.01 over to the next frame. The
  // tiny margin keeps rounding from putting off a step that is due, and a step length of 0 would
  // otherwise loop forever.
  while (fixedAccumulator_ + 1e-9 >= fixedDt && fixedDt > 0) {
    fixedAccumulator_ -= fixedDt;
    time_.fixedTime += fixedDt;
    time_.inFixedStep = true;
    // Code in a fixed step reads the step length as its deltaTime; the frame's value is set after
    // the loop.
    time_.deltaTime = time_.fixedDeltaTime;
    RunHook(kSlotFixed);
    for (WorldSystem* s : SystemsSnapshot(systems_)) s->OnFixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    // Lets components enabled in this step take part in the next step of the same frame.
    RunStarts();
  }

  time_.deltaTime = dt;
  time_.time += dt;
  RunStarts();
  RunHook(kSlotUpdate);
  for (WorldSystem* s : SystemsSnapshot(systems_)) s->OnAfterUpdate();
  // Routines and delayed calls come between Update and LateUpdate, so late hooks see what they
  // moved.
  RunRoutines();
  RunDelayedCalls();
  RunHook(kSlotLate);
  for (WorldSystem* s : SystemsSnapshot(systems_)) s->OnLateUpdate();

  RunDestroys();
  for (int s = 0; s < 3; ++s) {
    if (!hooksDirty_[s]) continue;
    auto& list = hooks_[s];
    // Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C] and C's slot goes
    // from 2 to 1. No hook pass is running now, so the places may change.
    std::size_t w = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[i]->hookSlot_[s] = static_cast<int>(w);
      list[w++] = list[i];
    }
    list.resize(w);
    hooksDirty_[s] = false;
  }
  inFrame_ = false;
  // Loads come last, when no hook pass of this frame is left that swapping scenes could disturb.
  ApplyPendingLoads();
}

void World::RunDestroys() {
  for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
    if (time_.time + 1e-9 >= it->due) {
      if (SceneObject* o = it->obj.get(); o && !o->pendingDestroy_) {
        o->pendingDestroy_ = true;
        // Queued rather than destroyed here: a hook could add a timed destroy and invalidate the
        // iterator.
        destroyQueue_.emplace_back(o);
      }
      it = timedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Both queues are moved aside before they are worked through, and the loop repeats until hooks
  // add nothing more. A Ref is empty if its target went with an earlier one.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& c : comps)
      if (Component* p = c.get()) DestroyComponentNow(p);
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objs)
      if (SceneObject* o = r.get()) DestroyNow(o);
  }
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component& owner, Routine r) {
  if (!r.valid()) return {};
  if (!owner.owner_->activeInHierarchy_) {
    log::Warn("routine not started: '", owner.owner_->Path(), "' is inactive");
    return {};
  }
  auto st = std::make_unique<RoutineState>();
  st->id = nextRoutineId_++;
  st->owner = &owner;
  st->root = r.release();
  // Gives the coroutine a way back to its state, so it must be set before the first resume.
  st->root.promise().state = st.get();
  st->leaf = st->root;
  // RunRoutines skips a routine suspended in the current frame: started in Update of frame 7 and
  // waiting for the next frame, it goes on in frame 8.
  st->suspendedFrame = time_.frameCount;
  RoutineState* raw = st.get();
  routines_.push_back(std::move(st));
  // Counted before the first resume, since a routine that finishes right there is counted down in
  // ResumeRoutine. The state sits on the heap, so raw outlives a regrowth of routines_.
  ++owner.routineCount_;
  ResumeRoutine(*raw);
  return RoutineId{raw->id};
}

void World::ResumeRoutine(RoutineState& r) {
  r.running = true;
  // None is not ready in RunRoutines, so the routine goes on only by a wait set after this.
  r.wait = WaitKind::None;
  std::coroutine_handle<> leaf = r.leaf;
  leaf.resume();
  r.running = false;
  if (r.stopped || r.done) {
    if (r.root) {
      r.root.destroy();
      r.root = {};
    }
    if (!r.done) r.done = true;
    // Clearing the owner along with the count keeps the count from being lowered twice.
    if (r.owner) {
      --r.owner->routineCount_;
      r.owner = nullptr;
    }
  }
}

// Leaves the owner's count alone: the caller lowers it once done is set, and for a running routine
// ResumeRoutine does.
static void Finish(RoutineState& r) {
  r.stopped = true;
  if (r.running) return;  // destroyed when its resume returns
  if (r.root) {
    r.root.destroy();
    r.root = {};
  }
  r.done = true;
}

void World::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id.value && !r->done) {
      Component* owner = r->owner;
      Finish(*r);
      if (r->done && owner) {
        --owner->routineCount_;
        r->owner = nullptr;
      }
    }
}

void World::StopRoutines(Component& owner) {
  if (owner.routineCount_ <= 0) return;
  for (auto& r : routines_) {
    if (r->owner != &owner || r->done) continue;
    Finish(*r);
    if (r->done) {
      --owner.routineCount_;
      r->owner = nullptr;
    }
  }
}

void World::RunRoutines() {
  // Routines started during the pass stand behind n and have already run up to their first wait.
  const std::size_t n = routines_.size();
  const double now = time_.time, real = time_.unscaledTime;
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState& r = *routines_[i];
    if (r.done || r.stopped || r.suspendedFrame >= time_.frameCount) continue;
    bool ready = false;
    switch (r.wait) {
      case WaitKind::GameTime: ready = now + 1e-9 >= r.wakeAt; break;
      // Measured in real time, so it still wakes while the time scale is 0.
      case WaitKind::RealTime: ready = real + 1e-9 >= r.wakeAt; break;
      case WaitKind::NextFrame: ready = true; break;
      // Without a condition the wait counts as over.
      case WaitKind::Until: ready = !r.until || r.until(); break;
      case WaitKind::None: ready = false; break;
    }
    if (ready) ResumeRoutine(r);
  }
  // Finished routines are erased only here; stopping one elsewhere just marks it, which keeps the
  // indices of this pass valid.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->done; }),
                  routines_.end());
}

// ---------------------------------------------------------------- delayed calls

void World::Invoke(Component& owner, std::string_view op, float delay, float repeatRate) {
  // Checked now, so a wrong name is reported where it is asked for and not when it falls due.
  if (!owner.GetClass().FindOp(op)) {
    log::Warn("delayed call: ", owner.GetClass().name, " on '", owner.owner_->Path(), "' has no operation '", op, "'");
    return;
  }
  // A negative delay counts as 0. With 0, a call made in Update runs in the same frame, as delayed
  // calls follow the updates.
  delayed_.push_back({Ref<Component>(&owner), std::string(op), time_.time + std::max(0.0f, delay), repeatRate, false});
}

void World::CancelInvoke(Component& owner, std::string_view op) {
  // Marks instead of erasing, because an operation may cancel while RunDelayedCalls is going
  // through the list. An empty name matches all calls of the owner.
  for (auto& d : delayed_)
    if (d.owner.get() == &owner && (op.empty() || d.op == op)) d.cancelled = true;
}

bool World::IsInvoking(const Component& owner, std::string_view op) const {
  for (const auto& d : delayed_)
    if (!d.cancelled && d.owner.get() == &owner && (op.empty() || d.op == op)) return true;
  return false;
}

void World::RunDelayedCalls() {
  // Calls added by an operation wait for the next frame.
  const std::size_t n = delayed_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (delayed_[i].cancelled) continue;
    if (time_.time + 1e-9 < delayed_[i].due) continue;
    Component* c = delayed_[i].owner.get();
    if (!c) {
      delayed_[i].cancelled = true;
      continue;
    }
    const std::string op = delayed_[i].op;
    // Set before the call, so a cancel from inside it holds. A positive rate counts from the due
    // time and does not drift: due 1.0, rate 0.5, run at 1.2, next at 1.5. Rate 0 runs once a
    // frame and pauses while game time stands still; a negative one runs once.
    if (delayed_[i].repeat > 0) delayed_[i].due += delayed_[i].repeat;
    else if (delayed_[i].repeat == 0) delayed_[i].due = time_.time + 1e-6;
    else delayed_[i].cancelled = true;
    c->CallOperation(op);  // may add delayed calls: no references into delayed_ held here
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const DelayedCall& d) { return d.cancelled || !d.owner.get(); }),
                 delayed_.end());
}

// ---------------------------------------------------------------- scenes

Scene& World::NewScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name = name;
  s->handle = nextSceneHandle_++;
  // The scene stays in place when scenes_ regrows, so the reference remains good until the scene
  // is removed.
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  return *raw;
}

void World::LoadScene(const std::string& name, LoadMode mode) {
  std::unique_ptr<StagedScene> staged;
  // The library scene is built right away, even if the load waits; its objects stay staged until
  // ApplyLoad. A name with a registered builder runs that builder in ApplyLoad instead.
  if (!library_.FindBuilder(name)) staged = BuildSceneFromLibrary(*this, name);
  if (inFrame_) {
    pendingLoads_.push_back({name, mode, std::move(staged), nullptr});
  } else {
    ApplyLoad(name, mode, std::move(staged));
  }
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(const std::string& name, LoadMode mode) {
  std::unique_ptr<StagedScene> staged;
  if (!library_.FindBuilder(name)) staged = BuildSceneFromLibrary(*this, name);
  auto op = std::make_shared<AsyncLoad>();
  op->sceneName = name;
  op->progress = 0.1f;
  // Queued even outside a frame, so the load moves on only with Step.
  pendingLoads_.push_back({name, mode, std::move(staged), op});
  return op;
}

void World::ApplyPendingLoads() {
  if (pendingLoads_.empty()) return;
  std::vector<PendingLoad> ready;
  std::vector<PendingLoad> keep;
  for (auto& p : pendingLoads_) {
    if (p.op) {
      // Loading takes a couple of frames; held loads stop at 0.9.
      p.op->progress = std::min(0.9f, p.op->progress + 0.4f);
      // From 0.1 the progress goes to 0.5 and then 0.9, so a load asked for during frame 5 is
      // applied at the end of frame 6, or of the first later frame in which activation is allowed.
      if (p.op->progress >= 0.9f && p.op->allowSceneActivation) ready.push_back(std::move(p));
      else keep.push_back(std::move(p));
    } else {
      ready.push_back(std::move(p));
    }
  }
  // Put back before anything is applied, so loads that hooks queue meanwhile are added to this
  // list and not lost.
  pendingLoads_ = std::move(keep);
  for (auto& p : ready) {
    ApplyLoad(p.name, p.mode, std::move(p.staged));
    if (p.op) {
      p.op->progress = 1.0f;
      p.op->isDone = true;
    }
  }
}

void World::ApplyLoad(const std::string& name, LoadMode mode, std::unique_ptr<StagedScene> staged) {
  Busy busy(*this);
  if (mode == LoadMode::Single) {
    for (auto& s : scenes_)
      if (s.get() != ddol_)
        for (WorldSystem* sys : SystemsSnapshot(systems_)) sys->OnSceneUnloading(*s);
    // The old scenes leave scenes_ first, so Find no longer looks through their roots. They stay
    // alive in this list because their objects still point to them while they are destroyed.
    std::vector<std::unique_ptr<Scene>> old;
    for (auto& s : scenes_)
      if (s.get() != ddol_) old.push_back(std::move(s));
    scenes_.erase(std::remove(scenes_.begin(), scenes_.end(), nullptr), scenes_.end());
    // Over copies, since DestroyNow takes each root out of the scene's list.
    for (auto& s : old)
      for (SceneObject* r : std::vector<SceneObject*>(s->roots)) DestroyNow(r);
    // Objects that hooks created in the dying scenes go with them.
    for (auto& s : old)
      for (SceneObject* r : std::vector<SceneObject*>(s->roots)) DestroyNow(r);
    Scene& scene = NewScene(name);
    active_ = &scene;
    // Set before the objects are placed, so their Awake already reads 0 from timeSinceLevelLoad.
    time_.sceneLoadTime = time_.time;
    if (staged) PlaceStaged(staged->roots, scene);
    else if (const auto* b = library_.FindBuilder(name)) (*b)(*this);
    for (WorldSystem* sys : SystemsSnapshot(systems_)) sys->OnSceneLoaded(scene);
  } else {
    Scene& scene = NewScene(name);
    if (staged) {
      PlaceStaged(staged->roots, scene);
    } else if (const auto* b = library_.FindBuilder(name)) {
      // CreateObject puts roots into the active scene, so the new one is active just while the
      // builder runs. An additive load leaves the active scene and sceneLoadTime as they were.
      Scene* prev = active_;
      active_ = &scene;
      (*b)(*this);
      active_ = prev;
    }
    for (WorldSystem* sys : SystemsSnapshot(systems_)) sys->OnSceneLoaded(scene);
  }
}

SceneObject* World::Template(const std::string& name) {
  auto it = templateObjects_.find(name);
  // Built on first use and then shared: each caller gets the same object, so a change to it shows
  // in later clones.
  if (it != templateObjects_.end()) return it->second;
  SceneObject* root = BuildTemplateFromLibrary(*this, name);
  templateObjects_[name] = root;
  return root;
}

// ---------------------------------------------------------------- facades

SceneObject* Instantiate(SceneObject& original, SceneObject* parent) { return World::Current().Instantiate(original, parent); }
SceneObject* Instantiate(SceneObject& original, const Vec3& pos, const Quat& rot, SceneObject* parent) {
  return World::Current().Instantiate(original, pos, rot, parent);
}
// These act on the world that is current at the call, so it must be the one the object belongs to.
void Destroy(SceneObject* obj, float delay) { World::Current().Destroy(obj, delay); }
void Destroy(Component* c) { World::Current().Destroy(c); }
void DontDestroyOnLoad(SceneObject* obj) { World::Current().DontDestroyOnLoad(obj); }

void SceneManager::LoadScene(const std::string& name, LoadMode mode) { World::Current().LoadScene(name, mode); }
std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name, LoadMode mode) {
  return World::Current().LoadSceneAsync(name, mode);
}
const std::string& SceneManager::ActiveSceneName() { return World::Current().activeScene().name; }

}  // namespace eng
