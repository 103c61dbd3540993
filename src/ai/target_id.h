#pragma once
// Identity of anything an own soldier can aim at: its side, its own id and
// its rank among targets. Every soldier of every side carries one, and so
// does the player.
#include "platform/engine/component.h"

namespace TarvokAI {

class TargetID : public eng::Component {
  SORTIE_COMPONENT(TargetID, eng::Component)
 public:
  int GroupID = 0;         // side: detection never picks its own side
  int EnemyID = 0;         // individual id: detection skips a candidate with the looker's id
  int TargetPriority = 0;  // ranking of both target choices
};

}  // namespace TarvokAI
