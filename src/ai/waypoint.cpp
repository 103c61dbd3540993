/*
 * Disables the mesh renderer on its own object at start; without a renderer nothing happens.
 */
#include "ai/waypoint.h"

#include "platform/render/mesh_renderer.h"

namespace TarvokAI {

void Waypoint::Start() {
  if (auto* r = GetComponent<eng::MeshRenderer>()) r->SetEnabled(false);
}

SORTIE_REGISTER(Waypoint)

}  // namespace TarvokAI
