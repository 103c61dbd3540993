#pragma once
// A weapon lying in the level for an unarmed own soldier: the soldier that
// walks into its trigger takes it (its inventory picks it up), and it leaves
// the AI manager's free list and the level.
#include "ai/inventrory.h"
#include "platform/engine/component.h"

class pickablethings : public eng::Component {
  SORTIE_COMPONENT(pickablethings, eng::Component)
 public:
  TarvokAI::InventoryType Type = TarvokAI::InventoryType::Guns;

  void OnTriggerEnter(eng::Collider& other) override;
};
