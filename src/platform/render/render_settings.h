#pragma once
// The scene's ambient light, sky and fog. The first enabled one in a world is
// in force; a world without one uses these defaults. Colours are as seen
// (sRGB); the renderer adds light up in linear terms and maps the sum to the
// display with a filmic curve. The ambient light comes from the sky above
// (tinted by `skyColor`) and is thrown back weaker from the ground below
// (tinted by `horizonColor`); the sun shows in the sky.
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
  // Scales all light before the display curve (1: as authored).
  float exposure = 1;
  // How much ambient light the foot of an object loses where it meets what
  // it stands on (0 none, 1 all), fading out over its lower half, at most 1 m.
  float contactShade = 0.45f;

  // How much fog covers a point `distance` away: 0 none, 1 all fog colour.
  float FogAmount(float distance) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng

SORTIE_NAMED_ENUM(eng::FogMode, "Linear", "Exponential", "ExponentialSquared")
