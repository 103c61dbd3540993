#pragma once
// The pre-mission screen's content: the chosen mission's number and enemy
// count, and the loadout it will be played with.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class MissionBriefingPanel : public eng::Component {
  SORTIE_COMPONENT(MissionBriefingPanel, eng::Component)
 public:
  eng::Ref<eng::Text> titleText;
  eng::Ref<eng::Text> enemiesText;
  eng::Ref<eng::Image> primaryIcon;
  eng::Ref<eng::Text> primaryName;
  eng::Ref<eng::Image> secondaryIcon;
  eng::Ref<eng::Text> secondaryName;
  std::vector<std::vector<std::string>> kindSprites;  // [kind, sprite] pairs

  void OnEnable() override;

 private:
  void ShowWeapon(int id, const eng::Ref<eng::Image>& img, const eng::Ref<eng::Text>& name) const;
};
