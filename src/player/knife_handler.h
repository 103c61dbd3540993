#pragma once
// Swaps the player's HUD while the knife is held: on the knife's own object,
// so it acts as the knife is drawn and put away. Drawn, the crosshair fades
// out, the gun figures (`objToDisable`) hide and the knife badge (`knifObj`)
// shows; put away, the reverse.
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/canvas_group.h"

class KnifeHandler : public eng::Component {
  SORTIE_COMPONENT(KnifeHandler, eng::Component)
 public:
  eng::Ref<eng::CanvasGroup> crossHairCG;
  eng::Ref<eng::SceneObject> knifObj;
  std::vector<eng::Ref<eng::SceneObject>> objToDisable;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowKnife(bool knife);
};
