#include "platform/render/mesh_renderer.h"

#include "platform/render/material.h"
#include "platform/render/render_registry.h"

namespace eng {

namespace {
// `material` reads as a string that must name a material, so a typing
// mistake in a scene file fails its load (naming the file, object and field)
// rather than showing a plain surface.
FieldInfo MaterialField() {
  FieldInfo f = reflect::Field("material", &MeshRenderer::material);
  f.load = [](void* obj, const DataValue& j, LoadContext& ctx) {
    std::string& name = static_cast<MeshRenderer*>(static_cast<Component*>(obj))->material;
    reflect::Codec<std::string>::Load(name, j, ctx);
    if (FindMaterial(name) < 0) ctx.Fail("unknown material \"" + name + "\" (known: " + MaterialList() + ")");
  };
  return f;
}
}  // namespace

SORTIE_REGISTER(MeshRenderer, SORTIE_FIELD(mesh), SORTIE_FIELD(color), MaterialField(), SORTIE_FIELD(castShadows),
                SORTIE_FIELD(receiveShadows), SORTIE_FIELD(unlit))

void MeshRenderer::OnEnable() { gameObject().world().Sys<RenderRegistry>().Add(*this); }
void MeshRenderer::OnDisable() {
  if (auto* r = FindRenderRegistry(*this)) r->Remove(*this);
}

}  // namespace eng
