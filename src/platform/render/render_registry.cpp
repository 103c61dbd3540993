/*
 * Keeps the mesh list dense by storing each mesh's index in the mesh itself, and picks the
 * settings, camera and sun by looking through the other lists at every call, so a changed depth,
 * tag or intensity counts at once.
 */
#include "platform/render/render_registry.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/ui_system.h"

namespace eng {

void RenderRegistry::Add(MeshRenderer& m) {
  if (m.registrySlot_ >= 0) return;
  m.registrySlot_ = static_cast<int>(meshes_.size());
  meshes_.push_back(&m);
}

void RenderRegistry::Remove(MeshRenderer& m) {
  const int slot = m.registrySlot_;
  if (slot < 0) return;
  MeshRenderer* last = meshes_.back();
  meshes_[static_cast<std::size_t>(slot)] = last;
  last->registrySlot_ = slot;
  meshes_.pop_back();
  // Must follow the slot update above: when m is itself the last mesh, that line has just handed
  // it its old slot again, and a later Remove would act on it.
  m.registrySlot_ = -1;
}

Vec2 RenderRegistry::screenSize() const { return world_.Sys<UISystem>().screenSize(); }

const RenderSettings& RenderRegistry::settings() const {
  static const RenderSettings defaults;
  return settings_.empty() ? defaults : *settings_.front();
}

Camera* RenderRegistry::mainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_)
    if (c->CompareTag("MainCamera") && (!best || c->depth > best->depth)) best = c;
  return best;
}

Light* RenderRegistry::sun() const {
  Light* best = nullptr;
  for (Light* l : lights_)
    if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
  return best;
}

}  // namespace eng
