#pragma once
// A trigger volume below the map: a player who falls out of the world is put
// back on a player spawn point of the episode (a new one is picked first).
#include "platform/engine/component.h"

namespace eng {
class Collider;
}

class PlayerResetPositionScript : public eng::Component {
  SORTIE_COMPONENT(PlayerResetPositionScript, eng::Component)
 public:
  void OnTriggerEnter(eng::Collider& other) override;
};
