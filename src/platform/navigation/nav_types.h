#pragma once
// Results of navigation-mesh queries.
#include <limits>
#include <vector>

#include "platform/engine/math.h"

namespace eng {

struct NavMeshHit {
  Vec3 position{0, 0, 0};  // the point found on the mesh
  Vec3 normal{0, 0, 0};    // up for sampling; the wall's normal for a ray that stopped
  float distance = std::numeric_limits<float>::infinity();
  bool hit = false;
};

enum class NavMeshPathStatus {
  Complete,  // reaches the requested end
  Partial,   // ends at the reachable point nearest to it
  Invalid,   // no path
};

struct NavMeshPath {
  std::vector<Vec3> corners;  // start, turning points, end
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  float Length() const {
    float d = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) d += glm::length(corners[i] - corners[i - 1]);
    return d;
  }
};

}  // namespace eng
