/*
 * Swaps a placed soldier for a copy of a template and remembers the copy, so a repeated call
 * returns it instead of placing another.
 */
#include "platform/kits/tactical_ai_switch.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace eng {

SceneObject* TacticalAISwitch::SetTacticalAI(bool on) {
  if (!on || replacement_) return replacement_.get();
  SceneObject* tmpl = tacticalTemplate.get();
  if (!tmpl) {
    log::Warn("tactical switch on '", gameObject().Path(), "': no tactical template; the soldier stays as it is");
    return nullptr;
  }
  // The copy takes its place and parent from this transform, so it is made before this object is
  // switched off and destroyed.
  World& w = gameObject().world();
  Transform& t = transform();
  SceneObject* copy = w.Instantiate(*tmpl, t.position(), t.rotation(), t.parent());
  replacement_.Reset(copy);
  // The simple soldier never gets a frame.
  gameObject().SetActive(false);
  w.Destroy(&gameObject());
  return copy;
}

SORTIE_REGISTER(TacticalAISwitch, SORTIE_FIELD(tacticalTemplate),
                ::eng::reflect::Op("SetTacticalAI", &TacticalAISwitch::SetTacticalAI))

}  // namespace eng
