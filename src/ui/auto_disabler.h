#pragma once
// Hides (or removes) its object `time` game seconds after each time it is
// shown. A headshot banner shrinks away first and hides 2 s later.
#include "platform/engine/component.h"

class AutoDisabler : public eng::Component {
  SORTIE_COMPONENT(AutoDisabler, eng::Component)
 public:
  float time = 2;
  bool isHeadshotAnim = false;
  bool isDestroy = false;

  void OnEnable() override;
  void DisablingHeadshotIcon();

 private:
  eng::Routine HideRoutine();
  eng::Vec3 shownScale_{1, 1, 1};
};
