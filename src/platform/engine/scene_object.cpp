/*
 * Keeps an object's active state in step down its subtree, ties components to their owner and the
 * world, and delivers named messages. SetActive hands over to RefreshActive, which caches the
 * combined state and tells the world only where it changes. The sends share Deliver, which tries
 * each component by operation name, and hold a World::Busy while receivers run.
 */
#include "platform/engine/scene_object.h"

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

// Defined here because destroying the component list needs the complete Component type, which the
// header only forward-declares.
SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::Warn("layer ", layer, " of '", Path(), "' is outside 0..31; kept ", layer_);
    return;
  }
  layer_ = layer;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A staged object only records the flag; RefreshActive would hold it inactive anyway.
  if (staged_) return;
  // The walk below must finish before anything its hooks destroy goes.
  World::Busy busy(*world_);
  const SceneObject* p = transform_.parent();
  RefreshActive(p ? p->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !staged_;
  // Switching on under an inactive parent gives false && true = false, which matches the cached
  // value, so the world hears nothing.
  if (now == activeInHierarchy_) {
    // Children may still differ (a reparent), so walk them.
    for (SceneObject* c : transform_.children()) c->RefreshActive(now);
    return;
  }
  // Stored before the world is told, so code run from that call reads the new state.
  activeInHierarchy_ = now;
  if (!now) {
    world_->OnActiveChanged(*this, false);
    for (SceneObject* c : transform_.children()) c->RefreshActive(false);
  } else {
    // Parents wake before children; all of a subtree's Awakes run first.
    world_->OnActiveChanged(*this, true);
    for (SceneObject* c : transform_.children()) c->RefreshActive(true);
  }
}

std::string SceneObject::Path() const {
  std::string p = name_;
  // Built from the leaf up: "C", then "B/C", then "A/B/C".
  for (const SceneObject* o = transform_.parent(); o; o = o->transform_.parent()) p = o->name_ + "/" + p;
  return p;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_->ListComponent(*raw);
  world_->OnComponentAdded(*raw);
}

Component* SceneObject::AddComponent(const ClassInfo& cls) {
  if (!cls.create) return nullptr;
  auto c = cls.create();
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

bool SceneObject::Deliver(std::string_view op, const Arg& arg) {
  bool any = false;
  // Index loop: a receiver may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    const OpInfo* info = c->GetClass().FindOp(op);
    if (!info) continue;
    // A refused argument does not count as received, so a required send can still report no
    // receiver.
    if (!info->invoke(*c, arg)) {
      log::Warn("message '", op, "' to '", Path(), "' (", c->GetClass().name, "): cannot take ", arg.Describe());
      continue;
    }
    any = true;
  }
  return any;
}

static bool Report(bool any, std::string_view op, const SceneObject& o, SendOptions opt) {
  if (!any && opt == SendOptions::RequireReceiver) log::Error("message '", op, "' to '", o.Path(), "' has no receiver");
  return any;
}

bool SceneObject::SendMessage(std::string_view op, const Arg& arg, SendOptions opt) {
  // Returns before Report, so an inactive object logs no error even with RequireReceiver.
  if (!activeInHierarchy_) return false;
  World::Busy busy(*world_);  // a receiver may destroy objects; they go once delivery is over
  return Report(Deliver(op, arg), op, *this, opt);
}

bool SceneObject::SendMessageUpwards(std::string_view op, const Arg& arg, SendOptions opt) {
  if (!activeInHierarchy_) return false;
  World::Busy busy(*world_);
  bool any = false;
  Ref<SceneObject> self(this);
  // |= does not short-circuit, so parents still get the message after a child took it.
  for (SceneObject* o = this; o; o = o->transform_.parent()) any |= o->Deliver(op, arg);
  return Report(any, op, *this, opt);
}

bool SceneObject::BroadcastMessage(std::string_view op, const Arg& arg, SendOptions opt) {
  if (!activeInHierarchy_) return false;
  World::Busy busy(*world_);
  bool any = Deliver(op, arg);
  const auto kids = transform_.children();  // receivers may reparent
  for (SceneObject* c : kids) {
    // Nested calls never require a receiver; only the outermost one reports, for the whole
    // subtree.
    if (c->activeInHierarchy_) any |= c->BroadcastMessage(op, arg, SendOptions::DontRequireReceiver);
  }
  return Report(any, op, *this, opt);
}

}  // namespace eng
