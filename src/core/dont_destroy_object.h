#pragma once
// Keeps the first object it sits on alive for the whole run; later copies
// remove themselves.
#include "platform/engine/component.h"

class DontDestroyObjectScript : public eng::Component {
  SORTIE_COMPONENT(DontDestroyObjectScript, eng::Component)
 public:
  static inline eng::Ref<DontDestroyObjectScript> Instance;

  void Awake() override;
};
