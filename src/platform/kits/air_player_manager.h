#pragma once
// Marks the aircraft the player flies: the chase camera, the enemy aircraft
// and the overlays find it through this component. One per world at a time
// (the latest to wake).
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

namespace eng {

class AirPlayerManager : public Component {
  SORTIE_COMPONENT(AirPlayerManager, eng::Component)
 public:
  static inline SingleInstance<AirPlayerManager> Instance;

  void OnEnable() override { Instance.KeepLatest(this); }
  void OnDisable() override { Instance.Release(this); }

  // Whether `o` is the player's aircraft or a part of it.
  static bool IsPlayerAircraft(const SceneObject* o);
};

}  // namespace eng
