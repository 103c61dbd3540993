#pragma once
// The short full-screen distortion played when an enemy dies near the player.
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

class distortion_effect : public eng::Component {
  SORTIE_COMPONENT(distortion_effect, eng::Component)
 public:
  static inline eng::SingleInstance<distortion_effect> Instance;

  eng::Ref<eng::SceneObject> Effect;
  float _stopAfter = 3;
  bool isActive = false;

  void Awake() override;
  void OnDestroy() override;
  void playEffect();
  void StopEffect();
};
