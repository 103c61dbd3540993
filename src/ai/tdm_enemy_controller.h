#pragma once
// Marks a team B soldier in team deathmatch with its roster index; its
// removal starts its respawn.
#include "platform/engine/component.h"

class TDM_EnemyController : public eng::Component {
  SORTIE_COMPONENT(TDM_EnemyController, eng::Component)
 public:
  int companionID = 0;  // index in the team B roster

  void OnDestroy() override;
};
