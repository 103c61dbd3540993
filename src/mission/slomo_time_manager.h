#pragma once
// The last-enemy slow motion: DoSlowMotion drops the game time scale to
// `slowDownFactor`, and every frame the scale eases back to 1 over
// `slowDownLength` real seconds while play is neither paused nor frozen.
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

class GP_UIManagerScript;

class SlomoTimeManagerScript : public eng::Component {
  SORTIE_COMPONENT(SlomoTimeManagerScript, eng::Component)
 public:
  static inline eng::SingleInstance<SlomoTimeManagerScript> Instance;
  // Clear while play is frozen by an in-play screen (the weapon shop); it
  // keeps its value across scene loads.
  static inline eng::WorldStatic<bool> isTime{true};

  eng::Ref<GP_UIManagerScript> UIM;
  eng::Ref<eng::SceneObject> player;
  float slowDownFactor = 0.05f;
  float slowDownLength = 2;

  void Awake() override;
  void Update() override;

  void DoSlowMotion();
  void StopTime();
  void StartTime();
};
