#pragma once
// The floating health bar over a tactical soldier: fill = health / the
// health it started with, turned to face the player.
#include "platform/engine/component.h"
#include "platform/ui/image.h"

class HeathBarControler : public eng::Component {
  SORTIE_COMPONENT(HeathBarControler, eng::Component)
 public:
  eng::Ref<eng::SceneObject> healthCanvas;
  eng::Ref<eng::Image> healthBar;
  float maxHealth = 0;

  void Start() override;
  void Update() override;
};
