#pragma once
// The one supply crate with its smoke marker: it moves to the body of the
// latest counted kill and hides again 20 s after each kill (so a crate moved
// by a second kill goes when the first kill's time is up).
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

class CrateSpawner : public eng::Component {
  SORTIE_COMPONENT(CrateSpawner, eng::Component)
 public:
  static inline eng::SingleInstance<CrateSpawner> instance;
  static constexpr float kShowTime = 20;
  static constexpr float kRaise = 0.25f;

  eng::Ref<eng::SceneObject> Smoke;
  eng::Ref<eng::SceneObject> CrateBox;
  bool CrateOn = false;

  void Awake() override;
  void OnDestroy() override;
  void SetCratePosition(eng::SceneObject* t);
  void Offsmoke();
};
