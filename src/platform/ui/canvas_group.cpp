/*
 * Walks from an object up through its ancestors to decide whether enabled canvas groups let its
 * widgets act.
 */
#include "platform/ui/canvas_group.h"

namespace eng {

SORTIE_REGISTER(CanvasGroup, SORTIE_FIELD(alpha), SORTIE_FIELD(interactable), SORTIE_FIELD(blocksRaycasts),
                SORTIE_FIELD(ignoreParentGroups), SORTIE_OP(SetAlpha), SORTIE_OP(SetInteractable),
                SORTIE_OP(SetBlocksRaycasts))

bool GroupsAllowInteraction(const SceneObject& obj) {
  static const ClassInfo& kGroup = CanvasGroup::StaticClass();
  for (const SceneObject* o = &obj; o; o = o->transform().parent()) {
    for (const auto& c : o->components()) {
      // The exact class match is what makes the static_cast below valid.
      if (&c->GetClass() != &kGroup || !c->enabled()) continue;
      const auto* g = static_cast<const CanvasGroup*>(c.get());
      // Tested before ignoreParentGroups, so a group's own false still blocks.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace eng
