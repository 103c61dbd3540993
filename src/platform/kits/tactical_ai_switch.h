#pragma once
// On a simple soldier's template: the wave spawner's named message
// "SetTacticalAI" (true) swaps the freshly placed soldier for a copy of
// `tacticalTemplate` at the same place, under the same parent; false keeps it.
#include "platform/engine/component.h"

namespace eng {

class TacticalAISwitch : public Component {
  SORTIE_COMPONENT(TacticalAISwitch, eng::Component)
 public:
  Ref<SceneObject> tacticalTemplate;

  // The replacement, or null (no switch, no template).
  SceneObject* SetTacticalAI(bool on);
  SceneObject* replacement() const { return replacement_.get(); }

 private:
  Ref<SceneObject> replacement_;
};

}  // namespace eng
