/*
 * Exposes the settings' fields by name, joins and leaves the world's RenderRegistry as the
 * component is enabled and disabled, and works out fog cover from a distance.
 */
#include "platform/render/render_settings.h"

#include "platform/render/render_registry.h"

namespace eng {

SORTIE_REGISTER(RenderSettings, SORTIE_FIELD(ambientLight), SORTIE_FIELD(skyColor), SORTIE_FIELD(horizonColor),
                SORTIE_FIELD(fog), SORTIE_FIELD(fogColor), SORTIE_FIELD(fogMode), SORTIE_FIELD(fogDensity),
                SORTIE_FIELD(fogStartDistance), SORTIE_FIELD(fogEndDistance), SORTIE_FIELD(exposure),
                SORTIE_FIELD(contactShade))

// Kept in step with the fog of the lit shader.
float RenderSettings::FogAmount(float distance) const {
  if (!fog) return 0;
  const float d = std::max(distance, 0.0f);
  switch (fogMode) {
    case FogMode::Linear: {
      const float span = fogEndDistance - fogStartDistance;
      // An empty or reversed range has no ramp to divide by, so fog becomes a hard step at the end
      // distance.
      if (span <= 0) return d >= fogEndDistance ? 1.0f : 0.0f;
      // With start 20 and end 300, distance 160 gives 140 / 280 = 0.5.
      return Clamp01((d - fogStartDistance) / span);
    }
    case FogMode::Exponential: return 1 - std::exp(-fogDensity * d);
    case FogMode::ExponentialSquared: {
      const float k = fogDensity * d;
      return 1 - std::exp(-k * k);
    }
  }
  return 0;
}

void RenderSettings::OnEnable() { gameObject().world().Sys<RenderRegistry>().Add(*this); }
void RenderSettings::OnDisable() {
  if (auto* r = FindRenderRegistry(*this)) r->Remove(*this);
}

}  // namespace eng
