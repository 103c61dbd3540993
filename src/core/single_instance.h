#pragma once
// The survivor rule shared by the components that live for the whole run:
// the first copy keeps its scene object across scene loads, any later copy
// removes its own scene object at once.
#include "platform/engine/component.h"
#include "platform/engine/world.h"

namespace core {

// True when `self` became the instance; false when it removed itself.
template <typename T>
bool KeepFirstInstance(eng::Ref<T>& instance, T* self) {
  eng::World& w = self->gameObject().world();
  if (!instance || instance.get() == self) {
    instance = self;
    w.DontDestroyOnLoad(&self->gameObject());
    return true;
  }
  w.Destroy(&self->gameObject());
  return false;
}

}  // namespace core
