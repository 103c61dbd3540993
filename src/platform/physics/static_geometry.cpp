/*
 * Visits the active objects of a world and passes the world-space shape of each static collider to
 * a callback.
 */
#include "platform/physics/static_geometry.h"

#include "platform/engine/world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace eng {

namespace {
// The object itself counts as well as its ancestors; a disabled Rigidbody does not.
bool UnderRigidbody(const SceneObject& obj) {
  for (const SceneObject* o = &obj; o; o = o->transform().parent())
    for (const auto& c : o->components())
      if (auto* rb = dynamic_cast<const Rigidbody*>(c.get()); rb && rb->enabled()) return true;
  return false;
}
}  // namespace

void ForEachStaticCollider(World& world, const std::function<void(const ColliderShape&)>& fn) {
  world.ForEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    bool checked = false, underBody = false;
    for (const auto& comp : o.components()) {
      const auto* c = dynamic_cast<const Collider*>(comp.get());
      if (!c || !c->enabled() || c->isTrigger || dynamic_cast<const CharacterController*>(c)) continue;
      // The walk up the parents runs at most once per object, and only after a collider has
      // qualified.
      if (!checked) {
        underBody = UnderRigidbody(o);
        checked = true;
      }
      // Leaves only this object's callback; the walk goes on with the next object.
      if (underBody) return;
      fn(c->worldShape());
    }
  });
}

}  // namespace eng
