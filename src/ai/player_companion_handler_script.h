#pragma once
// Marks a team A companion in team deathmatch (the player's side) with its
// roster index; its removal starts its respawn.
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class PlayerCompanionHandlerScript : public eng::Component {
  SORTIE_COMPONENT(PlayerCompanionHandlerScript, eng::Component)
 public:
  int companionID = 0;  // index in the team A roster
  eng::Ref<eng::Image> companionFlag;
  eng::Ref<eng::Text> companionName;

  void ToSetCompanionName(std::string name);
  void ToSetCompanionFlag(std::string sprite) {}
  void OnDestroy() override;
};
