/*
 * Declares a component that holds references to a row's widgets and is filled from outside through
 * one call. The scene supplies the references; calling again replaces the texts and flag already
 * shown.
 */
#pragma once
// One row of the rank board.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class PlayerStatsSetterScript : public eng::Component {
  SORTIE_COMPONENT(PlayerStatsSetterScript, eng::Component)
 public:
  eng::Ref<eng::Text> playerIDText;
  eng::Ref<eng::Text> playerNameText;
  eng::Ref<eng::Image> playerFlagImage;
  eng::Ref<eng::Text> playerKillText;
  std::vector<eng::Ref<eng::SceneObject>> icons;
  std::vector<eng::Ref<eng::SceneObject>> flairs;

  void SetPlayerData(int playerID, const std::string& playerName, const std::string& playerFlagSprite, int playerKills);
};
