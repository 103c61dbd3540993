/*
 * Stores the points of a line, gives them out in world space, and keeps the component in the
 * world's RenderRegistry while it is enabled.
 */
#include "platform/render/line_renderer.h"

#include "platform/render/render_registry.h"

namespace eng {

SORTIE_REGISTER(LineRenderer, SORTIE_FIELD(positions), SORTIE_FIELD(width), SORTIE_FIELD(color),
                SORTIE_FIELD(useWorldSpace))

void LineRenderer::SetPosition(int i, const Vec3& p) {
  if (i < 0) return;
  // The points added in between are value-initialised: setting index 5 on a list of 2 makes it 6
  // long.
  if (static_cast<std::size_t>(i) >= positions.size()) positions.resize(static_cast<std::size_t>(i) + 1);
  positions[static_cast<std::size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
  // An index outside the list reads as the origin, not as an error.
  return i >= 0 && static_cast<std::size_t>(i) < positions.size() ? positions[static_cast<std::size_t>(i)] : Vec3(0);
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  for (const Vec3& p : positions) out.push_back(transform().TransformPoint(p));
  return out;
}

void LineRenderer::OnEnable() { gameObject().world().Sys<RenderRegistry>().Add(*this); }
void LineRenderer::OnDisable() {
  if (auto* r = FindRenderRegistry(*this)) r->Remove(*this);
}

}  // namespace eng
