#pragma once
// A light. The most intense enabled directional light is the sun: it lights
// every lit mesh along its transform's forward and alone casts shadows. Point
// lights add light that fades to nothing at `range` (the renderer uses the
// nearest eight to the camera).
#include "platform/engine/component.h"
#include "platform/ui/ui_enum_codecs.h"

namespace eng {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
  SORTIE_COMPONENT(Light, eng::Component)
 public:
  LightType type = LightType::Directional;  // "lightType" in scene files
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;  // 0: shadows invisible, 1: only ambient in shadow

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng

SORTIE_NAMED_ENUM(eng::LightType, "Directional", "Point")
SORTIE_NAMED_ENUM(eng::LightShadows, "None", "Hard", "Soft")
