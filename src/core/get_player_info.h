#pragma once
// Writes the saved player name into its texts before the first frame.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class getplayerInfo : public eng::Component {
  SORTIE_COMPONENT(getplayerInfo, eng::Component)
 public:
  std::vector<eng::Ref<eng::Text>> Name;
  eng::Ref<eng::Image> flag;
  std::vector<std::string> flagsSprites;

  void Start() override;
};
