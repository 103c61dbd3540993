#pragma once
// The minimap: a top-down camera drawing into a texture follows the player
// and turns with its yaw (MiniMapScript); the HUD shows that texture with a
// red marker over every enemy the camera sees (MiniMapEnemyMarkers).
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/camera.h"

class MiniMapScript : public eng::Component {
  SORTIE_COMPONENT(MiniMapScript, eng::Component)
 public:
  eng::Ref<eng::SceneObject> player;  // found by the "Player" tag when unset

  void LateUpdate() override;
};

// A point the minimap marks while its object is active: a soldier's marker,
// hidden when the soldier dies. Soldiers without one are marked while their
// hit boxes are on the enemy layer.
class MiniMapMarker : public eng::Component {
  SORTIE_COMPONENT(MiniMapMarker, eng::Component)
};

// On the HUD's minimap image: its children are the markers (shown as many as
// there are enemies in view, placed by the map camera's view of them).
class MiniMapEnemyMarkers : public eng::Component {
  SORTIE_COMPONENT(MiniMapEnemyMarkers, eng::Component)
 public:
  eng::Ref<eng::Camera> mapCamera;  // found by its MiniMapScript when unset
  float refreshInterval = 0.1f;     // real seconds between looks for enemies

  void Update() override;

 private:
  void Place(const std::vector<eng::Vec3>& enemies);
  double nextLook_ = 0;
};
