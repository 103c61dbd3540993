/*
 * Bridges the header's templates to World, which they see only forward-declared.
 */
#include "platform/engine/world_static.h"

#include "platform/engine/world.h"

namespace eng::world_static {

std::size_t NewSlot() {
  static std::size_t next = 0;
  // Counts up from 0 and never takes a number back.
  return next++;
}

std::unique_ptr<Value>& Slot(World& world, std::size_t slot) { return world.StaticSlot(slot); }

World* Current() { return World::CurrentOrNull(); }
World& CurrentOrDie() { return World::Current(); }

// Goes through the component's own world, which need not be the current one.
void KeepAcrossLoads(Component& c) { c.gameObject().world().DontDestroyOnLoad(&c.gameObject()); }
void RemoveOwnObject(Component& c) { c.gameObject().world().Destroy(&c.gameObject()); }

}  // namespace eng::world_static
