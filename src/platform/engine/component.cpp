/*
 * Passes a component's requests about enabling, routines and delayed calls to its owner's world,
 * so owner_ must be set first; calls by name go through the class's operations instead.
 */
#include "platform/engine/component.h"

#include "platform/engine/world.h"

namespace eng {

const ClassInfo& Component::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "Component";
    return i;
  }();
  return info;
}

Component::~Component() = default;

void Component::SetEnabled(bool e) {
  if (e == enabled_) return;
  // enabled_ is not written here: the world, a friend of this class, is handed the new value.
  owner_->world().SetComponentEnabled(*this, e);
}

RoutineId Component::StartCoroutine(Routine r) { return owner_->world().StartRoutine(*this, std::move(r)); }
void Component::StopCoroutine(RoutineId id) { owner_->world().StopRoutine(id); }
void Component::StopAllCoroutines() { owner_->world().StopRoutines(*this); }

// A rate of -1 marks a single call; InvokeRepeating passes its own.
void Component::Invoke(std::string_view op, float delay) { owner_->world().Invoke(*this, op, delay, -1); }
void Component::InvokeRepeating(std::string_view op, float delay, float rate) {
  owner_->world().Invoke(*this, op, delay, rate);
}
void Component::CancelInvoke() { owner_->world().CancelInvoke(*this, {}); }
void Component::CancelInvoke(std::string_view op) { owner_->world().CancelInvoke(*this, op); }
bool Component::IsInvoking(std::string_view op) const { return owner_->world().IsInvoking(*this, op); }

bool Component::CallOperation(std::string_view op, const Arg& arg) {
  // GetClass is virtual, so an overriding class's operations are searched.
  const OpInfo* info = GetClass().FindOp(op);
  return info && info->invoke(*this, arg);
}

}  // namespace eng
