#pragma once
// A floating damage number over a hit: shown at the hit's place on screen,
// it rises and fades for `lifetime` real seconds and then removes itself.
// Critical hits are larger and red.
#include "platform/engine/component.h"

class FloatingDamagePopup : public eng::Component {
  SORTIE_COMPONENT(FloatingDamagePopup, eng::Component)
 public:
  float lifetime = 0.8f;
  float rise = 80;  // canvas units per second

  void Update() override;

  // A number under `parent` (a UI object inside a canvas) over `worldPos`.
  // Null when no camera sees the point.
  static FloatingDamagePopup* Show(eng::SceneObject& parent, const eng::Vec3& worldPos, int number, bool critical);

 private:
  float age_ = 0;
};
