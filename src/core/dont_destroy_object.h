#pragma once
// Keeps the first object it sits on alive for the whole run; later copies
// remove themselves.
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

class DontDestroyObjectScript : public eng::Component {
  SORTIE_COMPONENT(DontDestroyObjectScript, eng::Component)
 public:
  static inline eng::SingleInstance<DontDestroyObjectScript> Instance;

  void Awake() override;
};
