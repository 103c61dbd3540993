#pragma once
// The scene's ambient light, sky and fog. The first enabled one in a world is
// in force; a world without one uses these defaults.
#include "platform/engine/component.h"
#include "platform/ui/ui_enum_codecs.h"

namespace eng {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public Component {
  SORTIE_COMPONENT(RenderSettings, eng::Component)
 public:
  Color ambientLight{0.38f, 0.40f, 0.45f, 1};
  // The sky that cameras clearing to the skybox show: zenith to horizon.
  Color skyColor{0.33f, 0.52f, 0.80f, 1};
  Color horizonColor{0.78f, 0.84f, 0.90f, 1};
  bool fog = false;
  Color fogColor{0.62f, 0.68f, 0.74f, 1};
  FogMode fogMode = FogMode::Linear;
  float fogDensity = 0.01f;
  float fogStartDistance = 20;
  float fogEndDistance = 300;

  // How much fog covers a point `distance` away: 0 none, 1 all fog colour.
  float FogAmount(float distance) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng

SORTIE_NAMED_ENUM(eng::FogMode, "Linear", "Exponential", "ExponentialSquared")
