#pragma once
// The team deathmatch kill feed: three rows, each "killer - victim" with a
// weapon icon; a new kill takes the first hidden row (or row 0 when all
// three are up). Rows hide themselves.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class KillGuiHandler : public eng::Component {
  SORTIE_COMPONENT(KillGuiHandler, eng::Component)
 public:
  std::vector<eng::Ref<eng::SceneObject>> killHolder;  // the rows
  std::vector<eng::Ref<eng::Text>> killBy;
  std::vector<eng::Ref<eng::Text>> killPerson;
  std::vector<eng::Ref<eng::Image>> gunsVectorImage;
  std::vector<std::string> gunsVector;  // weapon icon sprites

  // Returns the row used, or -1 when the feed has no rows.
  int ShowKIllSlide(std::string killByName, std::string killPersonName, int gunID);

 private:
  bool onRecord_ = false;  // the first row shown goes on record (--screens) with the HUD around it
};
