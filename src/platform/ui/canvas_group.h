#pragma once
// Settings for a whole subtree of UI: alpha multiplies every graphic under it,
// interactable=false disables every widget under it, blocksRaycasts=false lets
// pointers pass through its graphics to whatever lies beneath. Groups nest
// (alphas multiply) unless ignoreParentGroups is set.
#include "platform/engine/component.h"

namespace eng {

class CanvasGroup : public Component {
  SORTIE_COMPONENT(CanvasGroup, eng::Component)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void SetAlpha(float a) { alpha = a; }
  void SetInteractable(bool v) { interactable = v; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }
};

// Whether the enabled canvas groups at and above `obj` let its widgets act.
bool GroupsAllowInteraction(const SceneObject& obj);

}  // namespace eng
