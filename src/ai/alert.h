#pragma once
// Detection: a sphere sweep ahead of the soldier that picks the hostile
// candidate of highest priority and makes it the soldier's target.
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/layers.h"

namespace TarvokAI {

class BaseEnemy;
class TargetID;

class Alert : public eng::Component {
  SORTIE_COMPONENT(Alert, eng::Component)
 public:
  int DetectionRadius = 20;
  int MaxDistance = 20;
  eng::LayerMask detectLayers = eng::kDefaultRaycastLayers;
  bool isEnabled = false;
  std::vector<eng::Ref<TargetID>> TargetList;
  eng::Ref<eng::SceneObject> Target;
  bool ShowLogs = true;

  void Init(BaseEnemy& owner);
  void Activate();
  void OnCharacterDeath();
  // The soldier's frame step for detection.
  void Step();

 private:
  BaseEnemy* owner_ = nullptr;
};

}  // namespace TarvokAI
