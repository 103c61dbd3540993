#pragma once
// A polyline drawn as a camera-facing strip of constant width in a flat,
// unlit colour (tracers, laser sights, ropes).
#include <vector>

#include "platform/engine/component.h"

namespace eng {

class LineRenderer : public Component {
  SORTIE_COMPONENT(LineRenderer, eng::Component)
 public:
  // World positions, or local to this object when useWorldSpace is off.
  std::vector<Vec3> positions;
  float width = 0.05f;
  Color color = Color::White();
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(static_cast<std::size_t>(std::max(0, n))); }
  // Grows the list when i is past its end.
  void SetPosition(int i, const Vec3& p);
  Vec3 GetPosition(int i) const;
  void SetPositions(std::vector<Vec3> ps) { positions = std::move(ps); }
  // Positions in world space, whatever useWorldSpace says.
  std::vector<Vec3> WorldPositions() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
