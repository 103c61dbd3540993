#include "platform/render/mesh_renderer.h"

#include "platform/render/render_registry.h"

namespace eng {

SORTIE_REGISTER(MeshRenderer, SORTIE_FIELD(mesh), SORTIE_FIELD(color), SORTIE_FIELD(castShadows),
                SORTIE_FIELD(receiveShadows), SORTIE_FIELD(unlit))

void MeshRenderer::OnEnable() { gameObject().world().Sys<RenderRegistry>().Add(*this); }
void MeshRenderer::OnDisable() {
  if (auto* r = FindRenderRegistry(*this)) r->Remove(*this);
}

}  // namespace eng
