#include "platform/render/light.h"

#include "platform/render/render_registry.h"

namespace eng {

// "type" names the component in scene files, so the field is "lightType" there.
SORTIE_REGISTER(Light, ::eng::reflect::Field("lightType", &Self::type), SORTIE_FIELD(color), SORTIE_FIELD(intensity), SORTIE_FIELD(range),
                SORTIE_FIELD(shadows), SORTIE_FIELD(shadowStrength))

void Light::OnEnable() { gameObject().world().Sys<RenderRegistry>().Add(*this); }
void Light::OnDisable() {
  if (auto* r = FindRenderRegistry(*this)) r->Remove(*this);
}

}  // namespace eng
